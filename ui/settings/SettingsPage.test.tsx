// @vitest-environment happy-dom
// The settings page on the real host, with a stand-in for the frame's
// settings reload.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { TestHost } from "../testing/host";
import type { Settings } from "../shell/pageContract";

let host: TestHost;

beforeAll(async () => {
  const { startTestHost } = await import("../testing/host");
  host = await startTestHost();
});

afterEach(() => {
  cleanup();
});

afterAll(async () => {
  await host.close();
});

async function showPage(role: string) {
  vi.resetModules();
  const startup = await import("../shell/startup");
  const { FirstRunPasswords } = await import("../shell/accounts/firstRun");
  await startup.openInterfaceDatabase(async (accounts) => new FirstRunPasswords(accounts.map(({ role: r }): [typeof r, string] => [r, "premier-mdp"])));
  const { SettingsPage } = await import("./SettingsPage");
  const { selectRows } = await import("../db/access");
  const notify = vi.fn();
  const reloads = vi.fn();
  const first = await startup.readSettings();
  function Frame() {
    const [settings, setSettings] = useState<Settings>(first);
    const reload = async () => {
      reloads();
      setSettings(await startup.readSettings());
    };
    return <SettingsPage settings={settings} notify={notify} reload={reload} role={role} />;
  }
  render(<Frame />);
  const setting = async (key: string) =>
    (await selectRows("SELECT value FROM settings WHERE key=$1", [key]))[0]?.value;
  return { notify, reloads, setting };
}

type Control = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

function isControl(element: unknown): element is Control {
  return element instanceof HTMLInputElement || element instanceof HTMLSelectElement || element instanceof HTMLTextAreaElement;
}

function control(element: unknown): Control {
  if (!isControl(element)) throw new Error("not a form control");
  return element;
}

function input(label: string): Control {
  return control(screen.getByText(label).closest("label")?.querySelector("input, select, textarea"));
}

describe("SettingsPage", () => {
  it("saves the manager's form as every key and reloads the settings", async () => {
    const page = await showPage("manager");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Configuration de la pharmacie");
    expect(input("Nom de la pharmacie").value).toBe("ZANVEK");
    expect(input("PDF par défaut après vente").value).toBe("A4");
    fireEvent.change(input("Nom de la pharmacie"), { target: { value: "Pharmacie du Lac" } });
    fireEvent.click(screen.getByText(/Afficher NIF et STAT/).closest("label")!.querySelector("input")!);
    await act(async () => {
      fireEvent.submit(screen.getByText("Enregistrer les informations").closest("form")!);
    });
    await waitFor(() => expect(page.notify).toHaveBeenCalledWith("Configuration enregistrée dans SQLite."));
    expect(page.reloads).toHaveBeenCalledTimes(1);
    expect(await page.setting("pharmacy_name")).toBe("Pharmacie du Lac");
    expect(await page.setting("receipt_show_legal")).toBe("0");
    expect(input("Nom de la pharmacie").value).toBe("Pharmacie du Lac");
  });

  it("adds, refuses and deletes categories", async () => {
    const page = await showPage("manager");
    const field = control(await screen.findByPlaceholderText("Nouvelle catégorie"));
    await screen.findByText("Vitamines");
    fireEvent.change(field, { target: { value: "  Dermatologie " } });
    await act(async () => {
      fireEvent.keyDown(field, { key: "Enter" });
    });
    await screen.findByText("Dermatologie");
    expect(field.value).toBe("");

    fireEvent.change(field, { target: { value: "Dermatologie" } });
    await act(async () => {
      fireEvent.click(screen.getByLabelText("Ajouter la catégorie"));
    });
    await waitFor(() => expect(page.notify).toHaveBeenCalledWith("Cette catégorie existe déjà.", "error"));
    expect(field.value).toBe("Dermatologie");

    await act(async () => {
      fireEvent.click(screen.getByText("Dermatologie").querySelector("button")!);
    });
    await waitFor(() => expect(screen.queryByText("Dermatologie")).toBeNull());

    fireEvent.change(field, { target: { value: "   " } });
    await act(async () => {
      fireEvent.keyDown(field, { key: "Enter" });
    });
    expect(screen.getByRole("alert").textContent).toBe("Nouvelle catégorie : valeur obligatoire");
    expect(field.getAttribute("aria-invalid")).toBe("true");
    expect(page.notify).toHaveBeenCalledTimes(1);
    fireEvent.change(field, { target: { value: "D" } });
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("refuses a pharmacy name of spaces at its field and stores a typed one trimmed", async () => {
    const page = await showPage("manager");
    const form = screen.getByText("Enregistrer les informations").closest("form")!;
    const stored = await page.setting("pharmacy_name");
    fireEvent.change(input("Nom de la pharmacie"), { target: { value: "   " } });
    await act(async () => {
      form.requestSubmit();
    });
    expect(screen.getByText("Nom de la pharmacie : valeur obligatoire")).toBeTruthy();
    expect(page.notify).not.toHaveBeenCalled();
    expect(await page.setting("pharmacy_name")).toBe(stored);

    fireEvent.change(input("Nom de la pharmacie"), { target: { value: "  Pharmacie de la Gare " } });
    await act(async () => {
      form.requestSubmit();
    });
    await waitFor(() => expect(page.notify).toHaveBeenCalledWith("Configuration enregistrée dans SQLite."));
    expect(await page.setting("pharmacy_name")).toBe("Pharmacie de la Gare");
  });

  it("takes every date as digits, and saves nothing while a typed date is refused", async () => {
    const page = await showPage("manager");
    const form = screen.getByText("Enregistrer les informations").closest("form")!;
    const dates: [string, string, string][] = [
      ["Date du NIF", "nif_date", "15032024"],
      ["Date du STAT", "stat_date", "16/03/2024"],
      ["Date du registre du commerce", "trade_register_date", "17.03.2024"],
      ["Date de décision d’ouverture", "opening_decision_date", "2024-03-18"],
    ];
    for (const [label, , typed] of dates) fireEvent.change(input(label), { target: { value: typed } });
    fireEvent.change(input("Date du STAT"), { target: { value: "31022024" } });
    await act(async () => {
      form.requestSubmit();
    });
    expect(screen.getByText("Date du STAT : date illisible (ex. 31/12/2027 ou 31122027)")).toBeTruthy();
    expect(page.notify).not.toHaveBeenCalled();
    expect(await page.setting("nif_date")).toBe("");

    fireEvent.change(input("Date du STAT"), { target: { value: "16032024" } });
    await act(async () => {
      form.requestSubmit();
    });
    await waitFor(() => expect(page.notify).toHaveBeenCalledWith("Configuration enregistrée dans SQLite."));
    const stored = await Promise.all(dates.map(([, key]) => page.setting(key)));
    expect(stored).toEqual(["2024-03-15", "2024-03-16", "2024-03-17", "2024-03-18"]);
    expect(dates.map(([label]) => input(label).value)).toEqual(["15032024", "16032024", "17.03.2024", "2024-03-18"]);

    // An emptied date is stored empty, as the field says.
    fireEvent.change(input("Date du NIF"), { target: { value: "" } });
    await act(async () => {
      form.requestSubmit();
    });
    await waitFor(() => expect(page.notify).toHaveBeenCalledTimes(2));
    expect(await page.setting("nif_date")).toBe("");
  });

  it.each([["stock"], ["seller"]])("shows the %s the backup panel alone, without the restore", async (role) => {
    await showPage(role);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Configuration");
    expect(screen.queryByText("Enregistrer les informations")).toBeNull();
    expect(screen.queryByPlaceholderText("Nouvelle catégorie")).toBeNull();
    expect(screen.getByText(/Les comptes et les paramètres de récupération hors ligne sont inclus/)).toBeTruthy();
    expect(screen.getByText("Créer une sauvegarde")).toBeTruthy();
    expect(screen.queryByText("Restaurer une sauvegarde")).toBeNull();
  });

  it("restores a picked file and starts the form again from the restored settings", async () => {
    const page = await showPage("manager");
    const { loginAccount } = await import("../shell/accounts/login");
    await loginAccount("gerant", "premier-mdp");
    fireEvent.change(input("Raison sociale"), { target: { value: "Tapé avant" } });
    const file = join(host.dataDir, "sauvegarde.json");
    writeFileSync(
      file,
      JSON.stringify({ app: "ZANVEK_OFFLINE", tables: { settings: [{ key: "pharmacy_name", value: "Restaurée" }], categories: [{ id: 1, name: "Seule" }] } }),
    );
    host.scriptOpen([file]);
    host.scriptMessage(true);
    await act(async () => {
      fireEvent.click(screen.getByText("Restaurer une sauvegarde"));
    });
    await waitFor(() => expect(page.notify).toHaveBeenCalledWith("Restauration terminée avec succès."));
    await waitFor(() => expect(input("Nom de la pharmacie").value).toBe("Restaurée"));
    expect(input("Raison sociale").value).toBe("");
    await screen.findByText("Seule");
    expect(page.reloads).toHaveBeenCalledTimes(1);
  });
});
