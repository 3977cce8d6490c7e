// @vitest-environment happy-dom
// The duty page on the real host: planning, refusing, editing, deleting and
// printing periods.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { pdfInfo, pdfText } from "../testing/pdfReadBack";
import type { TestHost } from "../testing/host";
import { recordDialogs } from "./testing/recordedDialogs";
import { dateFieldText } from "../shell/controls/DateField";

let host: TestHost;
let folder: string;

beforeAll(async () => {
  const { startTestHost } = await import("../testing/host");
  host = await startTestHost();
  folder = mkdtempSync(join(tmpdir(), "zanvek-duty-"));
});

afterEach(() => {
  cleanup();
});

afterAll(async () => {
  await host.close();
  rmSync(folder, { recursive: true, force: true });
});

async function showPage() {
  vi.resetModules();
  const startup = await import("../shell/startup");
  const { FirstRunPasswords } = await import("../shell/accounts/firstRun");
  await startup.openInterfaceDatabase(async (accounts) => new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, "premier-mdp"])));
  const access = await import("../db/access");
  const { DutyPage } = await import("./DutyPage");
  const notify = vi.fn();
  render(<DutyPage settings={{ pharmacy_name: "Pharmacie du Lac", address: "Antsirabe" }} notify={notify} />);
  await screen.findByText(/période\(s\) affichée\(s\)/);
  return { notify, ...access };
}

type Control = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

function control(label: string): Control {
  const found = within(modal()).getByText(label).closest("label")?.querySelector("input, select, textarea");
  if (found instanceof HTMLInputElement || found instanceof HTMLSelectElement || found instanceof HTMLTextAreaElement) return found;
  throw new Error(`no control ${label}`);
}

function modal(): HTMLElement {
  const found = document.querySelector(".modal");
  if (!(found instanceof HTMLElement)) throw new Error("the form is closed");
  return found;
}

function set(label: string, value: string) {
  fireEvent.change(control(label), { target: { value } });
}

async function press(text: string, scope: HTMLElement = document.body) {
  await act(async () => {
    fireEvent.click(within(scope).getByText(text).closest("button")!);
  });
}

async function submitForm() {
  await act(async () => {
    fireEvent.submit(modal().querySelector("form")!);
  });
}

function isoOffset(days: number): string {
  const date = new Date();
  date.setDate(date.getDate() + days);
  const two = (n: number) => String(n).padStart(2, "0");
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

async function rowOf(reference: string): Promise<HTMLElement> {
  const row = (await screen.findByText(reference)).closest("tr");
  if (!row) throw new Error(`no row ${reference}`);
  return row;
}

describe("DutyPage", () => {
  it("plans a period with the proposed end, refuses an end before the start, and lists it", async () => {
    const page = await showPage();
    await page.writeBatch([
      { sql: "INSERT INTO employees (id,employee_code,last_name,first_name) VALUES (21,'EMP-21','Rabe','Hery')", params: [] },
      { sql: "INSERT INTO employees (id,employee_code,last_name,first_name,active) VALUES (22,'EMP-22','Ancien','Paul',0)", params: [] },
    ]);
    cleanup();
    const { notify } = await showPage();
    await press("Planifier une garde");
    expect(within(modal()).getByRole("heading").textContent).toBe("Planifier une garde");
    expect(control("Date de début").value).toBe(dateFieldText(isoOffset(0)));
    expect(control("Date de fin").value).toBe(dateFieldText(isoOffset(6)));
    expect([...control("Responsable de garde").querySelectorAll("option")].map((o) => o.textContent)).toEqual([
      "Non affecté",
      "EMP-21 — Rabe Hery",
    ]);

    set("Référence", "GARDE-TEST-1");
    set("Périodicité", "Quinzaine");
    expect(control("Date de fin").value).toBe(dateFieldText(isoOffset(14)));
    set("Date de fin", isoOffset(-1));
    set("État", "Terminée");
    expect(control("Date de fin").value).toBe(isoOffset(-1));
    await submitForm();
    expect(notify).toHaveBeenLastCalledWith("La date de fin doit suivre la date de début.", "error");
    expect(await page.selectRows("SELECT * FROM duty_schedules")).toEqual([]);

    set("Date de fin", isoOffset(0));
    set("État", "Planifiée");
    set("Responsable de garde", "21");
    set("Heure de début", "");
    await submitForm();
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Période de garde enregistrée."));
    expect(document.querySelector(".modal")).toBeNull();
    const row = await rowOf("GARDE-TEST-1");
    expect(row.className).toBe("duty-current");
    expect(within(row).getByText("Rabe Hery")).toBeTruthy();
    expect(within(row).getByText("En cours").className).toBe("badge success");
    expect(row.textContent).toContain(" – 08:00");
    expect(await page.selectRows("SELECT employee_id,start_time,end_date,period_type FROM duty_schedules")).toEqual([
      { employee_id: 21, start_time: "", end_date: isoOffset(0), period_type: "Quinzaine" },
    ]);
    expect(screen.getByText("Garde actuelle").parentElement?.querySelector("strong")?.textContent).toBe("1");
  });

  it("edits a period, refuses a reference that another has, and deletes after OK only", async () => {
    const page = await showPage();
    await page.writeOne(
      "INSERT INTO duty_schedules (reference,period_type,start_date,end_date,employee_id,status) VALUES ('GARDE-FUTURE','Mensuelle',$1,$2,22,'Planifiée')",
      [isoOffset(3), isoOffset(30)],
    );
    cleanup();
    const { notify } = await showPage();
    await screen.findByText("GARDE-FUTURE");
    expect(screen.getByText("Gardes à venir").parentElement?.querySelector("strong")?.textContent).toBe("1");
    // Its employee has left: shown as his name in the list, the form keeps him.
    expect(within(await rowOf("GARDE-FUTURE")).getByText("Ancien Paul")).toBeTruthy();

    await press("Mensuelle", screen.getByText("Toutes").parentElement ?? document.body);
    expect(screen.queryByText("GARDE-TEST-1")).toBeNull();
    expect(screen.getByText("1 période(s) affichée(s)")).toBeTruthy();

    const future = await rowOf("GARDE-FUTURE");
    await act(async () => {
      fireEvent.click(future.querySelector(".row-actions button")!);
    });
    expect(within(modal()).getByRole("heading").textContent).toBe("Modifier la garde");
    expect(control("Date de fin").value).toBe(dateFieldText(isoOffset(30)));
    set("Référence", "GARDE-TEST-1");
    await submitForm();
    await waitFor(() =>
      expect(notify).toHaveBeenLastCalledWith("Enregistrement impossible : La référence GARDE-TEST-1 existe déjà parmi les gardes.", "error"),
    );
    expect(control("Référence").value).toBe("GARDE-TEST-1");
    set("Référence", "GARDE-FUTURE-2");
    await submitForm();
    await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Période de garde enregistrée."));
    expect(await page.selectRows("SELECT employee_id FROM duty_schedules WHERE reference='GARDE-FUTURE-2'")).toEqual([{ employee_id: 22 }]);

    host.scriptMessage(false);
    const saved = await rowOf("GARDE-FUTURE-2");
    const dialogs = recordDialogs();
    try {
      await act(async () => {
        fireEvent.click(within(saved).getByTitle("Supprimer"));
      });
      expect(await page.selectRows("SELECT reference FROM duty_schedules ORDER BY id")).toHaveLength(2);
      host.scriptMessage(true);
      await act(async () => {
        fireEvent.click(within(saved).getByTitle("Supprimer"));
      });
      await waitFor(() => expect(notify).toHaveBeenLastCalledWith("Garde supprimée."));
    } finally {
      dialogs.stop();
    }
    const question = {
      command: "dialog|message",
      args: { message: "Supprimer la garde GARDE-FUTURE-2 ?", title: "Confirmation", kind: "warning", buttons: "ok_cancel" },
    };
    expect(dialogs.requests).toEqual([question, question]);
    // The answer Cancel deleted nothing: one deletion for two presses.
    expect(notify.mock.calls.filter(([message]) => message === "Garde supprimée.")).toHaveLength(1);
    expect(await page.selectRows("SELECT reference FROM duty_schedules")).toEqual([{ reference: "GARDE-TEST-1" }]);
    await waitFor(() => expect(screen.getByText("Aucune garde planifiée pour ce filtre.")).toBeTruthy());
    expect(screen.getByText("0 période(s) affichée(s)")).toBeTruthy();
  });

  it("prints the shown periods as a portrait plan", async () => {
    await showPage();
    await screen.findByText("GARDE-TEST-1");
    fireEvent.change(screen.getByPlaceholderText("Référence, responsable, note…"), { target: { value: "rabe" } });
    const path = join(folder, "planning.pdf");
    host.scriptSave(path);
    const dialogs = recordDialogs();
    try {
      await press("PDF du planning");
      await waitFor(() => expect(existsSync(path)).toBe(true));
    } finally {
      dialogs.stop();
    }
    expect(dialogs.requests.map(({ args }) => args.defaultPath)).toEqual(["PLANNING_DES_PHARMACIES_DE_GARDE.pdf"]);
    expect(pdfInfo(path)).toEqual({ pages: 1, width: 210, height: 297 });
    const text = pdfText(path);
    for (const expected of ["PLANNING DES PHARMACIES DE GARDE", "Pharmacie du Lac", "Période", "Responsable", "Quinzaine", "Rabe Hery", "Planifiée", "–08:00"]) {
      expect(text).toContain(expected);
    }
    expect(text).not.toContain("En cours");
  });

  it("says why when its lists cannot be read, and reads again on « Réessayer »", async () => {
    const page = await showPage();
    const { DutyPage } = await import("./DutyPage");
    await page.writeOne("ALTER TABLE duty_schedules RENAME TO duty_aside");
    cleanup();
    render(<DutyPage settings={{}} notify={page.notify} />);
    expect(await screen.findByText("Lecture impossible : La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, restaurez la dernière sauvegarde (Configuration, compte du gérant). (no such table: duty_schedules)", {}, { timeout: 15_000 })).toBeTruthy();
    expect(document.querySelector("table")).toBeNull();

    await page.writeOne("ALTER TABLE duty_aside RENAME TO duty_schedules");
    await press("Réessayer");
    await waitFor(() => expect(screen.queryByText(/^Lecture impossible/)).toBeNull());
    expect(page.notify).not.toHaveBeenCalled();
  });
});
