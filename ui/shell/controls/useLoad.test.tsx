// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { pendingReads } from "../testing/pendingReads";
import { ReadError } from "./ReadError";
import { useLoad } from "./useLoad";

afterEach(cleanup);

function Report({ month, read }: { month: string; read: (month: string) => Promise<string> }) {
  const { data, error, loading, reload } = useLoad(() => read(month), [month]);
  if (error !== null) return <ReadError reason={error} onRetry={reload} />;
  if (loading && data === undefined) return <p>Chargement…</p>;
  return (
    <p>
      {data}
      {loading && " (actualisation)"}
    </p>
  );
}

describe("useLoad and ReadError", () => {
  it("shows why a read failed instead of the loader, and a retry reads again", async () => {
    const { read, calls } = pendingReads();
    render(<Report month="2026-03" read={read} />);
    await act(async () => {});
    expect(screen.getByText("Chargement…")).toBeTruthy();
    await act(async () => calls[0].reject(new Error("Error: database is locked")));
    expect(screen.queryByText("Chargement…")).toBeNull();
    expect(screen.getByRole("alert").querySelector("p")?.textContent).toBe("Lecture impossible : Base de données occupée par un autre programme : fermez le programme qui utilise le fichier zanvek.db, puis réessayez. (database is locked)");

    fireEvent.click(screen.getByRole("button", { name: "Réessayer" }));
    await act(async () => {});
    expect(read).toHaveBeenCalledTimes(2);
    await act(async () => calls[1].resolve("12.500 Ar"));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText("12.500 Ar")).toBeTruthy();
  });

  it("keeps only the latest read, and a failed read drops the figures before it", async () => {
    const { read, calls } = pendingReads();
    const { rerender } = render(<Report month="2026-03" read={read} />);
    await act(async () => {});
    await act(async () => calls[0].resolve("mars"));
    expect(screen.getByText("mars")).toBeTruthy();

    rerender(<Report month="2026-04" read={read} />);
    await act(async () => {});
    expect(screen.getByText("mars (actualisation)")).toBeTruthy();
    rerender(<Report month="2026-05" read={read} />);
    await act(async () => {});
    expect(read.mock.calls).toEqual([["2026-03"], ["2026-04"], ["2026-05"]]);
    await act(async () => calls[2].resolve("mai"));
    await act(async () => calls[1].resolve("avril"));
    expect(screen.getByText("mai")).toBeTruthy();

    rerender(<Report month="2026-06" read={read} />);
    await act(async () => {});
    await act(async () => calls[3].reject(new Error("disk I/O error")));
    expect(screen.queryByText(/mai/)).toBeNull();
    expect(screen.getByRole("alert").querySelector("p")?.textContent).toBe("Lecture impossible : Lecture ou écriture impossible sur le disque : vérifiez qu’il reste de la place sur le disque et qu’il fonctionne, puis réessayez. (disk I/O error)");
  });

  it("counts a loader that throws at once as a failed read", async () => {
    render(
      <Report
        month="2026-03"
        read={() => {
          throw new Error("no such table: sales");
        }}
      />,
    );
    await act(async () => {});
    expect(screen.getByRole("alert").querySelector("p")?.textContent).toBe("Lecture impossible : La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, restaurez la dernière sauvegarde (Configuration, compte du gérant). (no such table: sales)");
  });
});
