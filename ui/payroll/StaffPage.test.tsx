// @vitest-environment happy-dom
// The staff page on the real host: an employee typed in, the rates tab as
// edited, and a payslip previewed and validated with those rates.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";

let host: TestHost | undefined;

afterEach(async () => {
  cleanup();
  if (host) await host.close();
  host = undefined;
  globalThis.__ZANVEK__ = undefined;
});

// As long as testing-library's own waits: the host may answer slowly under load.
function waitLong<T>(check: () => T) {
  return vi.waitFor(check, { timeout: 15_000 });
}

function type(label: RegExp, value: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
}

async function press(text: string) {
  await act(async () => {
    fireEvent.click(screen.getByText(text).closest("button")!);
  });
}

async function submitForm(buttonText: string) {
  await act(async () => {
    fireEvent.submit(screen.getByText(buttonText).closest("form")!);
  });
}

describe("StaffPage", () => {
  it("registers an employee, then stores a payslip computed with the rates as edited", async () => {
    host = await startTestHost();
    vi.resetModules();
    const { StaffPage } = await import("./StaffPage");
    const notices: [string, string | undefined][] = [];
    const notify = (message: string, type?: string) => notices.push([message, type]);
    render(<StaffPage notify={notify} reload={async () => undefined} settings={{}} />);

    expect(await screen.findByText("0 personne(s) active(s)", {}, { timeout: 15_000 })).toBeTruthy();
    expect(screen.getByText("Aucun personnel enregistré.")).toBeTruthy();

    await press("Nouveau personnel");
    type(/^Matricule/, " A-07 ");
    type(/^Nom/, "Rakoto");
    type(/^Prénoms/, "Hery");
    type(/^Fonction/, "Caissière");
    type(/^Salaire de base/, "500000");
    await submitForm("Enregistrer");
    await waitLong(() => expect(notices.at(-1)).toEqual(["Fiche du personnel enregistrée dans SQLite.", undefined]));
    expect(await screen.findByText("1 personne(s) active(s)")).toBeTruthy();
    expect(screen.getByText("A-07")).toBeTruthy();
    expect(screen.getByText("500.000 Ar")).toBeTruthy();

    await press("Taux & présentation");
    expect(screen.getByText("Dernière vérification : jamais")).toBeTruthy();
    const labels = within(document.querySelector(".rate-grid")!)
      .getAllByRole("textbox")
      .map((input) => input.closest("label")!.querySelector("span")!.textContent);
    expect(labels).toHaveLength(16);
    expect(labels.slice(0, 4)).toEqual([
      "CNaPS salarié (%)",
      "CNaPS employeur (%)",
      "Réduction/personne à charge/mois (Ar)",
      "IRSA : fin tranche 0 %",
    ]);
    type(/^CNaPS salarié/, "");

    await press("Bulletins");
    expect(screen.getByText("Aucun bulletin enregistré.")).toBeTruthy();
    await press("Nouveau bulletin");
    const preview = () => document.querySelector(".pay-preview")!.textContent;
    expect(preview()).toContain("NET À PAYER483.000 Ar");
    expect(preview()).toContain("CNaPS salarié− 0 Ar");
    await submitForm("Valider le bulletin");
    await waitLong(() => expect(notices.at(-1)).toEqual(["Bulletin calculé et enregistré dans SQLite.", undefined]));
    expect(document.querySelector(".modal")).toBeNull();
    expect(await screen.findByText("483.000 Ar")).toBeTruthy();
    expect(screen.getByText(/^PAY-\d{6}-/)).toBeTruthy();

    // The load after the validation puts the stored rate back.
    await press("Taux & présentation");
    expect(screen.getByLabelText(/^CNaPS salarié/)).toHaveProperty("value", "1");
  });

  it("keeps the employee just saved when the page's first read answers after the save's", async () => {
    host = await startTestHost();
    const started = host;
    // The first read of the register is held back until the save's read has landed.
    let release: () => void = () => undefined;
    const gate = new Promise<void>((open) => (release = open));
    let heldAnswer: Promise<unknown> | undefined;
    globalThis.__ZANVEK__ = {
      invoke: (command, args) => {
        const answer = started.bridge.invoke(command, args);
        if (heldAnswer === undefined && args?.query === "SELECT * FROM employees WHERE active=1 ORDER BY last_name,first_name") {
          heldAnswer = gate.then(() => answer);
          return heldAnswer;
        }
        return answer;
      },
    };
    vi.resetModules();
    const { StaffPage } = await import("./StaffPage");
    const notices: [string, string | undefined][] = [];
    render(<StaffPage notify={(message, type) => notices.push([message, type])} settings={{}} />);
    await waitLong(() => expect(heldAnswer).toBeDefined());

    await press("Nouveau personnel");
    type(/^Matricule/, "B-12");
    type(/^Nom/, "Rasoa");
    type(/^Prénoms/, "Lala");
    type(/^Salaire de base/, "400 000");
    await submitForm("Enregistrer");
    await waitLong(() => expect(notices).toEqual([["Fiche du personnel enregistrée dans SQLite.", undefined]]));
    expect(screen.getByText("1 personne(s) active(s)")).toBeTruthy();

    await act(async () => {
      release();
      await heldAnswer;
      await new Promise((settled) => setTimeout(settled, 50));
    });
    expect(screen.getByText("1 personne(s) active(s)")).toBeTruthy();
    expect(screen.getByText("B-12")).toBeTruthy();
  });

  it("asks before removing an employee, says it was done, and brings them back with their payslips", async () => {
    host = await startTestHost();
    vi.resetModules();
    const { writeOne, selectRows } = await import("../db/access");
    const { StaffPage } = await import("./StaffPage");
    const { lastInsertId: id } = await writeOne(
      "INSERT INTO employees(employee_code,last_name,first_name,base_salary) VALUES ('A-07','Rasoa','Hery',400000)",
    );
    await writeOne("INSERT INTO payslips(reference,employee_id,period,pay_date,net_salary) VALUES ('PAY-202611-K-0001',$1,'2026-11','2026-11-30',350000)", [id]);
    const notices: [string, string | undefined][] = [];
    render(<StaffPage notify={(message, type) => notices.push([message, type])} settings={{}} />);
    await screen.findByText("1 personne(s) active(s)", {}, { timeout: 15_000 });
    const active = async () => (await selectRows<{ active: number }>("SELECT active FROM employees WHERE id=$1", [id]))[0].active;
    const question = () => {
      const dialog = screen.getByText("Confirmer").closest(".modal");
      if (!(dialog instanceof HTMLElement)) throw new Error("no question");
      return dialog;
    };
    const answer = async (button: "Annuler" | "Confirmer") => {
      await act(async () => {
        fireEvent.click(within(question()).getByText(button).closest("button")!);
      });
    };
    const remove = async () => {
      await act(async () => {
        fireEvent.click(screen.getByRole("button", { name: "Retirer Rasoa Hery" }));
      });
      expect(within(question()).getByRole("heading").textContent).toBe("Retirer le personnel");
      expect(within(question()).getByText(/sera retiré\(e\) du registre/).textContent).toBe(
        "Rasoa Hery (matricule A-07) sera retiré(e) du registre. Ses bulletins restent, et sa fiche pourra être réintégrée.",
      );
    };

    await remove();
    await answer("Annuler");
    expect(screen.queryByText("Retirer le personnel")).toBeNull();
    expect(await active()).toBe(1);
    expect(notices).toEqual([]);

    await remove();
    await answer("Confirmer");
    await waitLong(() => expect(notices.at(-1)).toEqual(["Fiche de Rasoa Hery retirée du registre ; ses bulletins restent.", undefined]));
    expect(await active()).toBe(0);
    expect(screen.getByText("0 personne(s) active(s)")).toBeTruthy();
    expect(screen.queryByText("Retirer le personnel")).toBeNull();

    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Réintégrer Rasoa Hery" }));
    });
    await waitLong(() => expect(notices.at(-1)).toEqual(["Fiche de Rasoa Hery réintégrée au registre, avec ses bulletins.", undefined]));
    expect(await active()).toBe(1);
    expect(screen.getByText("1 personne(s) active(s)")).toBeTruthy();
    expect(screen.queryByText("Personnel retiré")).toBeNull();

    // Removed again, then the matricule typed again on a new file.
    await remove();
    await answer("Confirmer");
    await waitLong(() => expect(screen.getByText("0 personne(s) active(s)")).toBeTruthy());
    await press("Nouveau personnel");
    type(/^Matricule/, " A-07 ");
    type(/^Nom/, "Rasoa");
    type(/^Salaire de base/, "450000");
    await submitForm("Enregistrer");
    await waitLong(() =>
      expect(within(question()).getByRole("heading").textContent).toBe("Matricule d’une personne retirée"),
    );
    expect(within(question()).getByText(/^Le matricule A-07/).textContent).toBe(
      "Le matricule A-07 est celui de Rasoa Hery, retiré(e) du registre. Réintégrer cette personne, avec ses bulletins et sa fiche telle qu’elle était ? Ce qui vient d’être saisi n’est pas enregistré : modifiez ensuite sa fiche.",
    );
    // The same notice was given by the first return: wait for a new one.
    const noticesBefore = notices.length;
    await answer("Confirmer");
    await waitLong(() => expect(notices.length).toBe(noticesBefore + 1));
    expect(notices.at(-1)).toEqual(["Fiche de Rasoa Hery réintégrée au registre, avec ses bulletins.", undefined]);
    expect(screen.queryByText("Nouveau personnel", { selector: "h2" })).toBeNull();
    expect(await selectRows("SELECT id,active,base_salary FROM employees WHERE employee_code='A-07'")).toEqual([
      { id, active: 1, base_salary: 400000 },
    ]);
    await press("Bulletins");
    expect(screen.getByText("PAY-202611-K-0001")).toBeTruthy();
  });

  it("refuses a payslip without staff", async () => {
    host = await startTestHost();
    vi.resetModules();
    const { StaffPage } = await import("./StaffPage");
    const notices: [string, string | undefined][] = [];
    render(<StaffPage notify={(message, type) => notices.push([message, type])} settings={{}} />);
    await screen.findByText("0 personne(s) active(s)", {}, { timeout: 15_000 });
    await press("Bulletins");
    await press("Nouveau bulletin");
    expect(notices).toEqual([["Ajoutez d’abord un membre du personnel.", "error"]]);
    expect(document.querySelector(".modal")).toBeNull();
  });

  it("disables the check while it runs, then stores its result and shows the day of the check", async () => {
    host = await startTestHost();
    const started = host;
    let answer: (result: unknown) => void = () => undefined;
    globalThis.__ZANVEK__ = {
      invoke: (command, args) =>
        command === "check_payroll_rates" ? new Promise((done) => (answer = done)) : started.bridge.invoke(command, args),
    };
    vi.resetModules();
    const { StaffPage } = await import("./StaffPage");
    const notices: [string, string | undefined][] = [];
    let settingsReads = 0;
    render(
      <StaffPage notify={(message, type) => notices.push([message, type])} reload={async () => void settingsReads++} settings={{}} />,
    );
    await screen.findByText("0 personne(s) active(s)", {}, { timeout: 15_000 });
    await press("Taux & présentation");
    await waitLong(() => expect(document.querySelectorAll(".rate-grid input")).toHaveLength(16));

    await press("Vérifier et mettre à jour");
    expect(screen.getByText("Vérification…").closest("button")!.disabled).toBe(true);
    await act(async () => {
      answer({ rates: { irsa_minimum: 3500 }, effective_date: "2026-03-01", checked_at: "2026-03-05T10:00:00Z", sources_checked: 3 });
    });
    await waitLong(() => expect(screen.getByText("Dernière vérification : 05/03/2026")).toBeTruthy());
    expect(notices).toEqual([["Référentiel vérifié sur 3 source(s) officielle(s).", undefined]]);
    expect(settingsReads).toBe(1);
    expect(screen.getByText("Vérifier et mettre à jour").closest("button")!.disabled).toBe(false);
    expect(screen.getByLabelText(/^Minimum IRSA/)).toHaveProperty("value", "3500");
  });

  it("creates a payroll field whose card tells its kind, default and bases", async () => {
    host = await startTestHost();
    vi.resetModules();
    const { StaffPage } = await import("./StaffPage");
    const notices: [string, string | undefined][] = [];
    render(<StaffPage notify={(message, type) => notices.push([message, type])} settings={{}} />);
    await screen.findByText("0 personne(s) active(s)", {}, { timeout: 15_000 });
    await press("Rubriques");
    await waitLong(() => expect(document.querySelectorAll(".field-cards > div")).toHaveLength(5));

    await press("Créer une rubrique");
    type(/^Libellé/, "Prime d’ancienneté");
    type(/^Montant par défaut/, "25000");
    fireEvent.click(screen.getByLabelText("Inclus dans la base sociale"));
    await submitForm("Enregistrer");
    await waitLong(() => expect(document.querySelectorAll(".field-cards > div")).toHaveLength(6));
    expect(notices).toEqual([["Rubrique de paie enregistrée.", undefined]]);
    const card = document.querySelectorAll(".field-cards > div")[5];
    expect(card.textContent).toBe(
      "+Prime d’ancienneté" + "Gain / avantage · 25.000 Ar par défaut" + "Imposable IRSA · Hors base sociale",
    );
    const deduction = document.querySelectorAll(".field-cards > div")[3];
    expect(deduction.querySelector(".field-kind.deduction")!.textContent).toBe("−");
  });

  it("shows why in place of the tab when a read of its load fails, after the message of the stored write", async () => {
    host = await startTestHost();
    vi.resetModules();
    const { StaffPage } = await import("./StaffPage");
    const { writeOne } = await import("../db/access");
    const notices: [string, string | undefined][] = [];
    render(<StaffPage notify={(message, type) => notices.push([message, type])} settings={{}} />);
    await screen.findByText("0 personne(s) active(s)", {}, { timeout: 15_000 });
    await press("Rubriques");
    await waitLong(() => expect(document.querySelectorAll(".field-cards > div")).toHaveLength(5));

    await writeOne("ALTER TABLE payroll_rates RENAME TO payroll_rates_aside");
    await press("Créer une rubrique");
    type(/^Libellé/, "Prime de nuit");
    await submitForm("Enregistrer");
    expect(await screen.findByText("Lecture impossible : La base de données n’a pas la forme attendue par l’application : fermez puis rouvrez l’application ; si cela se reproduit, restaurez la dernière sauvegarde (Configuration, compte du gérant). (no such table: payroll_rates)", {}, { timeout: 15_000 })).toBeTruthy();
    expect(notices).toEqual([["Rubrique de paie enregistrée.", undefined]]);
    expect(document.querySelectorAll(".field-cards > div")).toHaveLength(0);

    await writeOne("ALTER TABLE payroll_rates_aside RENAME TO payroll_rates");
    await press("Réessayer");
    await waitLong(() => expect(document.querySelectorAll(".field-cards > div")).toHaveLength(6));
  });

  it("saves rates typed the French way and refuses one it cannot read, beside its field", async () => {
    host = await startTestHost();
    vi.resetModules();
    const { StaffPage } = await import("./StaffPage");
    const { selectRows } = await import("../db/access");
    const notices: [string, string | undefined][] = [];
    render(<StaffPage notify={(message, type) => notices.push([message, type])} settings={{}} />);
    await screen.findByText("0 personne(s) active(s)", {}, { timeout: 15_000 });
    await press("Taux & présentation");
    await waitLong(() => expect(document.querySelectorAll(".rate-grid input")).toHaveLength(16));
    const stored = async () =>
      Object.fromEntries(
        (await selectRows<{ key: string; value: number }>("SELECT key,value FROM payroll_rates")).map((row) => [row.key, row.value]),
      );

    type(/^CNaPS employeur/, "12,5");
    type(/^SME non agricole/, "262 680");
    type(/^Minimum IRSA/, "4000abc");
    fireEvent.blur(screen.getByLabelText(/^Minimum IRSA/));
    expect(screen.getByText("Minimum IRSA (Ar) : nombre illisible (ex. 5 000 ou 12,5)")).toBeTruthy();
    await press("Enregistrer");
    expect(notices).toEqual([]);
    expect(await stored()).toMatchObject({ cnaps_employer_rate: 13, sme_non_agri: 300000, irsa_minimum: 3000 });

    type(/^Minimum IRSA/, "3 500");
    await press("Enregistrer");
    await waitLong(() => expect(notices).toEqual([["Paramètres de paie enregistrés dans SQLite.", undefined]]));
    expect(await stored()).toMatchObject({ cnaps_employer_rate: 12.5, sme_non_agri: 262680, irsa_minimum: 3500 });
    expect(screen.getByLabelText(/^CNaPS employeur/)).toHaveProperty("value", "12,5");
  });
});
