// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { Pill } from "lucide-react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Button } from "./Button";
import { ConfirmDialog } from "./ConfirmDialog";
import { EmptyState } from "./EmptyState";
import { Field } from "./Field";
import { LoadingScreen } from "./LoadingScreen";
import { Modal } from "./Modal";
import { PageTitle } from "./PageTitle";
import { SearchBox } from "./SearchBox";
import { Toast } from "./Toast";

afterEach(cleanup);

describe("Toast", () => {
  it.each([
    [{ message: "Échec", type: "error" }, "toast toast-error", "lucide-triangle-alert"],
    [{ message: "Fait" }, "toast toast-success", "lucide-circle-check"],
    [{ message: "Fait", type: "" }, "toast toast-success", "lucide-circle-check"],
    [{ message: "Info", type: "info" }, "toast toast-info", "lucide-circle-check"],
  ])("%j has the classes %s and its icon", (toast, classes, icon) => {
    render(<Toast toast={toast} onClose={() => undefined} />);
    const shown = screen.getByRole("status");
    expect(shown.className).toBe(classes);
    expect(shown.querySelector("svg")?.getAttribute("class")).toContain(icon);
    expect(shown.textContent).toBe(toast.message);
  });

  it("shows nothing without a notice, and its button calls onClose", () => {
    const { container, rerender } = render(<Toast toast={null} onClose={() => undefined} />);
    expect(container.innerHTML).toBe("");
    const onClose = vi.fn();
    rerender(<Toast toast={{ message: "Fait" }} onClose={onClose} />);
    fireEvent.click(screen.getByRole("button", { name: "Fermer" }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("Modal and ConfirmDialog", () => {
  it("closes on a press that starts on the backdrop, not on one that starts in the box", () => {
    const onClose = vi.fn();
    const { container } = render(
      <Modal open title="Fiche" onClose={onClose}>
        <input aria-label="nom" />
      </Modal>,
    );
    fireEvent.mouseDown(screen.getByLabelText("nom"));
    fireEvent.mouseDown(container.querySelector(".modal")!);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(container.querySelector(".modal-backdrop")!, { button: 2 });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("keeps a form of secrets open on a backdrop press; Escape and the cross still close it", () => {
    const onClose = vi.fn();
    const { container } = render(<Modal open keepOnBackdrop className="auth-modal" title="Récupération" onClose={onClose} />);
    expect(container.querySelector(".modal")?.className).toBe("modal auth-modal");
    fireEvent.mouseDown(container.querySelector(".modal-backdrop")!);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(screen.getByRole("dialog", { name: "Récupération" }), { key: "Escape" });
    fireEvent.click(screen.getByRole("button", { name: "Fermer" }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it("is absent while closed and wide on request", () => {
    const { container, rerender } = render(<Modal title="Fiche" onClose={() => undefined} />);
    expect(container.innerHTML).toBe("");
    rerender(<Modal open wide title="Fiche" onClose={() => undefined} />);
    expect(container.querySelector(".modal")?.className).toBe("modal modal-wide");
  });

  it("is a labelled dialog that Escape closes, a nested one alone", () => {
    const outer = vi.fn();
    const inner = vi.fn();
    render(
      <Modal open title="Fiche" onClose={outer}>
        <Modal open title="Supprimer ?" onClose={inner} />
      </Modal>,
    );
    const dialogs = screen.getAllByRole("dialog");
    expect(dialogs.map((dialog) => dialog.getAttribute("aria-modal"))).toEqual(["true", "true"]);
    expect(screen.getByRole("dialog", { name: "Supprimer ?" })).toBe(dialogs[1]);
    fireEvent.keyDown(dialogs[1], { key: "Escape" });
    expect(inner).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalled();
    fireEvent.keyDown(dialogs[0], { key: "Enter" });
    fireEvent.keyDown(dialogs[0], { key: "Escape" });
    expect(outer).toHaveBeenCalledTimes(1);
    expect(screen.getAllByRole("button", { name: "Fermer" })).toHaveLength(2);
  });

  it.each([
    ["its first field", <input key="code" aria-label="code" />, "code"],
    ["a field that asks for it", [<input key="code" aria-label="code" />, <input key="nom" aria-label="nom" autoFocus />], "nom"],
    ["itself when it has no field", <p key="text">Supprimer ?</p>, null],
  ])("takes the focus on opening, to %s, and gives it back on closing", (_, content, focused) => {
    function Page({ open }: { open: boolean }) {
      return (
        <>
          <button type="button">Nouveau</button>
          <Modal open={open} title="Fiche" onClose={() => undefined}>
            <input aria-label="ignoré" disabled />
            {content}
          </Modal>
        </>
      );
    }
    const { rerender } = render(<Page open={false} />);
    const opener = screen.getByRole("button", { name: "Nouveau" });
    opener.focus();
    rerender(<Page open />);
    const expected = focused === null ? screen.getByRole("dialog") : screen.getByLabelText(focused);
    expect(document.activeElement).toBe(expected);
    rerender(<Page open={false} />);
    expect(document.activeElement).toBe(opener);
  });

  it("confirms only through Confirmer; Annuler, the cross and the backdrop close", () => {
    const onConfirm = vi.fn();
    const onClose = vi.fn();
    const { container } = render(
      <ConfirmDialog open message="Supprimer ce médicament ?" onConfirm={onConfirm} onClose={onClose} />,
    );
    expect(screen.getByRole("heading").textContent).toBe("Confirmer");
    fireEvent.click(screen.getByText("Confirmer", { selector: "span" }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onClose).not.toHaveBeenCalled();
    expect(container.querySelector(".confirm-text")?.textContent).toBe("Supprimer ce médicament ?");
    fireEvent.click(screen.getByText("Annuler"));
    fireEvent.click(container.querySelector(".icon-btn")!);
    fireEvent.mouseDown(container.querySelector(".modal-backdrop")!);
    fireEvent.keyDown(screen.getByRole("dialog", { name: "Confirmer" }), { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(4);
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  it("shows its confirmation busy while the confirmed work runs", () => {
    render(<ConfirmDialog open busy message="Supprimer ce médicament ?" onConfirm={() => undefined} onClose={() => undefined} />);
    const confirm = screen.getByRole("button", { name: "Confirmer" });
    expect(confirm).toHaveProperty("disabled", true);
    expect(confirm.getAttribute("aria-busy")).toBe("true");
    expect(screen.getByRole("button", { name: "Annuler" })).toHaveProperty("disabled", false);
  });
});

describe("the small controls", () => {
  it("Button keeps its classes, passes its attributes on and draws its icon first", () => {
    const onClick = vi.fn();
    render(
      <Button icon={Pill} variant="secondary" className="wide" title="Exporter" onClick={onClick}>
        Exporter
      </Button>,
    );
    const button = screen.getByRole("button");
    expect(button.className).toBe("btn btn-secondary wide");
    expect(button.getAttribute("title")).toBe("Exporter");
    expect(button.hasAttribute("type")).toBe(false);
    expect(button.firstElementChild?.getAttribute("width")).toBe("17");
    fireEvent.click(button);
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it("a plain Button holds only its label", () => {
    render(<Button disabled>Enregistrer</Button>);
    const button = screen.getByRole("button");
    expect(button.className).toBe("btn btn-primary");
    expect(button.innerHTML).toBe("<span>Enregistrer</span>");
  });

  it("SearchBox hands over the whole new text", () => {
    const onChange = vi.fn();
    render(<SearchBox value="par" onChange={onChange} />);
    const input = screen.getByPlaceholderText("Rechercher…");
    fireEvent.change(input, { target: { value: "para" } });
    expect(onChange).toHaveBeenCalledWith("para");
  });

  it("Field marks a required caption and shows its hint", () => {
    const { container } = render(
      <Field label="Nom" required hint="Tel qu’écrit sur la boîte">
        <input />
      </Field>,
    );
    expect(container.querySelector(".field > span")?.innerHTML).toBe("Nom<b> *</b>");
    expect(container.querySelector(".field > small")?.textContent).toBe("Tel qu’écrit sur la boîte");
  });

  it("PageTitle keeps its empty paragraph and actions block", () => {
    const { container } = render(<PageTitle title="Médicaments" />);
    expect(container.innerHTML).toBe(
      '<div class="page-title"><div><h1>Médicaments</h1><p></p></div><div class="page-actions"></div></div>',
    );
  });

  it("EmptyState has its default text", () => {
    render(<EmptyState />);
    expect(screen.getByText("Aucune donnée trouvée.")).toBeTruthy();
  });

  it("LoadingScreen turns, or shows why the start failed", () => {
    const { container, rerender } = render(<LoadingScreen />);
    expect(container.querySelector(".loading > span")).not.toBeNull();
    expect(container.textContent).toBe("Chargement des données locales…");
    rerender(<LoadingScreen failure="Impossible d'ouvrir SQLite : disque plein" />);
    expect(container.querySelector(".loading > span")).toBeNull();
    expect(screen.getByRole("alert").textContent).toBe("Impossible d'ouvrir SQLite : disque plein");
  });
});
