// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { DamageWarning } from "./DamageWarning";

afterEach(cleanup);

// As long as what quick_check gives for scattered damage.
const damage = { kind: "Base de données endommagée : des pages du fichier zanvek.db sont illisibles.", detail: "x".repeat(6571) };

describe("DamageWarning", () => {
  it("says in one line what is damaged and what to do, the detail behind a toggle", () => {
    render(<DamageWarning damage={damage} />);
    expect(screen.getByRole("alert").querySelector("p")?.textContent).toBe(
      `${damage.kind} Restaurez la dernière sauvegarde (Configuration, compte du gérant) ; ce qui a été saisi depuis sera à refaire.`,
    );
    expect(screen.queryByText(damage.detail)).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Voir le détail" }));
    expect(screen.getByText(damage.detail).className).toBe("damage-detail");
    fireEvent.click(screen.getByRole("button", { name: "Masquer le détail" }));
    expect(screen.queryByText(damage.detail)).toBeNull();
  });

  it("offers the restore where the screen gives it, and shows nothing for a sound file", () => {
    const { container, rerender } = render(<DamageWarning damage={damage} action={<button type="button">Restaurer une sauvegarde</button>} />);
    expect(container.querySelector("p")?.textContent).toBe(
      `${damage.kind} Restaurez la dernière sauvegarde ; ce qui a été saisi depuis sera à refaire.`,
    );
    expect(container.querySelector(".damage-action")?.textContent).toBe("Restaurer une sauvegarde");
    rerender(<DamageWarning damage={null} />);
    expect(container.innerHTML).toBe("");
  });
});
