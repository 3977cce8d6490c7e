// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { VirtualGrid } from "./VirtualGrid";
import { VirtualTable } from "./VirtualTable";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

interface Medicine {
  id: number;
  name: string;
}

const medicines = (count: number): Medicine[] =>
  Array.from({ length: count }, (_, index) => ({ id: index + 1, name: `Médicament ${index + 1}` }));

function Table({ rows }: { rows: Medicine[] }) {
  return (
    <VirtualTable
      label="Médicaments"
      className="panel"
      rows={rows}
      rowKey={(row) => row.id}
      header={
        <>
          <th>Nom</th>
          <th className="right">Code</th>
        </>
      }
      renderRow={(row) => (
        <>
          <td>
            <b>{row.name}</b>
          </td>
          <td className="right">{row.id}</td>
        </>
      )}
      rowClassName={(row) => (row.id % 2 === 0 ? "even" : undefined)}
    />
  );
}

const drawnNames = () => [...document.querySelectorAll("tbody tr td:first-child b")].map((cell) => cell.textContent);

// A laid-out scroll box of 460 px in a 700 px wide column.
function layOut() {
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(460);
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(700);
}

async function scrollTo(element: HTMLElement, top: number) {
  element.scrollTop = top;
  await act(async () => {
    fireEvent.scroll(element);
  });
}

describe("VirtualTable", () => {
  it("draws a short list whole, with no spacer, even where nothing is laid out", () => {
    render(<Table rows={medicines(4)} />);
    expect(drawnNames()).toEqual(["Médicament 1", "Médicament 2", "Médicament 3", "Médicament 4"]);
    expect(document.querySelectorAll("tbody tr")).toHaveLength(4);
    const region = screen.getByRole("region", { name: "Médicaments" });
    expect(region.className).toBe("virtual-table panel");
    expect(region.tabIndex).toBe(0);
    expect(screen.getByRole("table").getAttribute("aria-rowcount")).toBe("5");
    const indexes = screen.getAllByRole("row").map((row) => row.getAttribute("aria-rowindex"));
    expect(indexes).toEqual(["1", "2", "3", "4", "5"]);
    expect([...document.querySelectorAll("tbody tr")].map((row) => row.className)).toEqual(["", "even", "", "even"]);
    expect(document.querySelector("td.right")?.textContent).toBe("1");
  });

  it("draws a first window of a long list where nothing is laid out", () => {
    render(<Table rows={medicines(5000)} />);
    const names = drawnNames();
    expect(names[0]).toBe("Médicament 1");
    expect(names.length).toBeGreaterThanOrEqual(15);
    expect(names.length).toBeLessThan(60);
    const spacer = document.querySelector<HTMLElement>("tr.virtual-spacer:last-child td")!;
    expect(spacer.style.height).toBe(`${(5000 - names.length) * 46}px`);
    expect(spacer.parentElement?.getAttribute("aria-hidden")).toBe("true");
  });

  it("draws only the rows in view and a margin, and every row is reached by scrolling", async () => {
    layOut();
    const rows = medicines(10_000);
    const { rerender } = render(<Table rows={rows} />);
    const drawn = drawnNames().length;
    expect(drawn).toBeGreaterThanOrEqual(10);
    expect(drawn).toBeLessThan(30);

    const region = screen.getByRole("region", { name: "Médicaments" });
    await scrollTo(region, 46 * 5000);
    const middle = drawnNames();
    expect(middle).toContain("Médicament 5001");
    expect(middle).not.toContain("Médicament 1");
    expect(middle.length).toBeLessThan(40);
    expect(document.querySelectorAll("tr.virtual-spacer")).toHaveLength(2);
    expect(document.querySelector('[aria-rowindex="5002"] b')?.textContent).toBe("Médicament 5001");

    await scrollTo(region, 46 * 10_000);
    expect(drawnNames().at(-1)).toBe("Médicament 10000");

    rerender(<Table rows={rows.slice(0, 3)} />);
    expect(drawnNames()).toEqual(["Médicament 1", "Médicament 2", "Médicament 3"]);
  });
});

function Tiles({ items }: { items: Medicine[] }) {
  return (
    <VirtualGrid
      label="Produits"
      items={items}
      itemKey={(item) => item.id}
      minItemWidth={200}
      estimateRowHeight={150}
      renderItem={(item) => <div className="product-tile">{item.name}</div>}
    />
  );
}

const drawnTiles = () => [...document.querySelectorAll(".product-tile")].map((tile) => tile.textContent);

describe("VirtualGrid", () => {
  it("puts as many tiles in a row as fit, and draws only the rows in view", async () => {
    layOut();
    render(<Tiles items={medicines(3000)} />);
    const rows = [...document.querySelectorAll<HTMLElement>(".virtual-grid-row")];
    expect(rows[0].style.gridTemplateColumns).toBe("repeat(3, minmax(0, 1fr))");
    expect(rows[0].querySelectorAll(".product-tile")).toHaveLength(3);
    expect(drawnTiles().length).toBeLessThan(60);
    const items = screen.getAllByRole("listitem");
    expect(items[0].getAttribute("aria-posinset")).toBe("1");
    expect(items[0].getAttribute("aria-setsize")).toBe("3000");

    await scrollTo(screen.getByRole("region", { name: "Produits" }), 150 * 999);
    expect(drawnTiles().at(-1)).toBe("Médicament 3000");
    expect(drawnTiles()).not.toContain("Médicament 1");
  });

  it("draws the tiles of a short list where nothing is laid out", () => {
    render(<Tiles items={medicines(5)} />);
    expect(drawnTiles()).toEqual(["Médicament 1", "Médicament 2", "Médicament 3", "Médicament 4", "Médicament 5"]);
    expect(screen.getByRole("region", { name: "Produits" }).tabIndex).toBe(0);
  });
});
