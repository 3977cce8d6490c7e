// The writing forms of the medicines, inventory and accounting pages in the
// real window: numbers typed the French way with real key events, and an
// impatient person's double click (or two submits in one task) storing one
// record.
import { utils, write } from "@e965/xlsx";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { eventually } from "./eventually";
import { databaseIn, query, settledQuery, startSignedIn } from "./pharmacy";
import { isolatedHome, Session } from "./webdriver";

describe("writing on the stock and accounting pages", () => {
  const { home, env } = isolatedHome();
  const database = databaseIn(home);
  let session: Session;

  const settled = (sql: string, expected: string) => settledQuery(database, sql, expected);

  // A second write, had it slipped through, lands within this time.
  const afterAnyLateWrite = () => new Promise((wait) => setTimeout(wait, 500));

  const closed = (title: string) =>
    eventually(
      () => session.execute<string[]>("return Array.from(document.querySelectorAll('.modal-head h2'), (head) => head.textContent);"),
      (titles) => !titles.includes(title),
    );

  beforeAll(async () => {
    session = await startSignedIn(env, "manager");
  });

  afterAll(async () => {
    await session?.close();
  });

  it("medicine form: a blank code is refused, a double save of an edit writes one movement", async () => {
    await session.click(await session.button("Médicaments"));
    const edit = `//tr[.//b[normalize-space(.)="Paracétamol 500 mg"]]//button[@aria-label="Modifier le médicament"]`;
    await session.click(await session.waitForXPath(edit));
    await session.typeOver(await session.field("Code produit"), "   ");
    await session.click(await session.button("Enregistrer"));
    await session.waitForText("Code produit : valeur obligatoire");
    await session.saveScreenshot("catalogue-blank-code.png");
    expect(query(database, "SELECT code FROM products WHERE name='Paracétamol 500 mg'")).toBe("MED-001");

    await session.typeOver(await session.field("Code produit"), "MED-001");
    await session.typeOver(await session.field("Stock actuel en"), "440");
    await session.clickTwice(await session.button("Enregistrer"), 50);
    await closed("Modifier le médicament");
    expect(await settled("SELECT stock FROM products WHERE code='MED-001'", "440.0")).toBe("440.0");

    await session.click(await session.waitForXPath(edit));
    await session.typeOver(await session.field("Stock actuel en"), "430");
    await session.submitTwiceInOneTask(await session.button("Enregistrer"));
    await closed("Modifier le médicament");
    expect(await settled("SELECT stock FROM products WHERE code='MED-001'", "430.0")).toBe("430.0");
    const moves = "SELECT group_concat(quantity, ' ') FROM stock_movements WHERE reason='Modification de la fiche'";
    expect(await settled(moves, "-10.0 -10.0")).toBe("-10.0 -10.0");

    await session.click(await session.button("Nouveau médicament"));
    await session.type(await session.field("Code produit"), "MED-200");
    await session.type(await session.field("Nom commercial"), "Sirop toux");
    await session.type(await session.field("Prix d'achat"), "12 000");
    await session.type(await session.field("Prix vente / Comprimé"), "1 500");
    await session.type(await session.field("Stock actuel en"), "12,5");
    await session.clickTwice(await session.button("Enregistrer"), 50);
    await closed("Nouveau médicament");
    expect(await settled("SELECT count(*), stock, purchase_price FROM products WHERE code='MED-200'", "1|12.5|12000.0")).toBe(
      "1|12.5|12000.0",
    );
    await afterAnyLateWrite();
    expect(query(database, "SELECT count(*) FROM products WHERE code='MED-200'")).toBe("1");
    expect(query(database, "SELECT count(*) FROM stock_movements WHERE reference='MED-200'")).toBe("1");
  });

  it("count and correction: 12,5 counted stores 12.5, and each is stored once", async () => {
    await session.click(await session.button("Inventaires & lots"));
    await session.click(await session.waitForXPath(`//div[@class="tabs"]/button[normalize-space(.)="Inventaire manuel"]`));
    await session.click(await session.button("Commencer le comptage"));
    const name = await session.text(await session.waitFor(".count-row:not(.head) b"));
    await session.typeOver(await session.find(".count-row:not(.head) input"), "12,5");
    await session.saveScreenshot("stock-count-window.png");
    await session.clickTwice(await session.button("Valider et ajuster le stock"), 50);
    await closed("Inventaire physique du stock");
    expect(await settled("SELECT count(*) FROM stock_counts", "1")).toBe("1");
    expect(query(database, `SELECT stock FROM products WHERE name='${name}'`)).toBe("12.5");

    await session.click(await session.waitForXPath(`//tr[.//b[normalize-space(.)="${name}"]]//button[normalize-space(.)="Ajuster"]`));
    await session.typeOver(await session.field("Nouveau stock total en"), "7,25");
    await session.type(await session.field("Motif", "textarea"), "Casse");
    await session.submitTwiceInOneTask(await session.button("Enregistrer"));
    await closed("Ajustement manuel du stock");
    expect(await settled(`SELECT stock FROM products WHERE name='${name}'`, "7.25")).toBe("7.25");
    await afterAnyLateWrite();
    expect(query(database, "SELECT count(*), group_concat(quantity) FROM stock_movements WHERE reference LIKE 'AJS-%'")).toBe("1|-5.25");
    expect(query(database, "SELECT count(*) FROM stock_counts")).toBe("1");
  });

  it("stock sheet: read in its worker, a stock in boxes set with one movement, a cell that cannot be read named", async () => {
    await session.click(await session.button("Inventaires & lots"));
    const sheet = utils.aoa_to_sheet([["Code", "Nom", "Stock conditionnements"], ["MED-003", "SRO sachet", "2"], ["MED-001", "Paracétamol 500 mg", "N/A"]]);
    const workbook = utils.book_new();
    utils.book_append_sheet(workbook, sheet, "Stock");
    const bytes: unknown = write(workbook, { type: "array", bookType: "xlsx" });
    if (!(bytes instanceof ArrayBuffer)) throw new Error("unexpected output");
    // The file chooser is native: the file is handed to the input as a drop would.
    const input = await session.waitFor('input[type="file"][accept=".csv,.xlsx,.xls"]');
    await session.execute(
      "const transfer = new DataTransfer();" +
        "transfer.items.add(new File([Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0))], 'etagere.xlsx'));" +
        "arguments[0].files = transfer.files; arguments[0].dispatchEvent(new Event('change', { bubbles: true })); return null;",
      [input, Buffer.from(bytes).toString("base64")],
    );
    await session.waitForText(
      "Import terminé : 0 ajouté(s), 1 mis à jour : stock. Les conditionnements ont été convertis en stock de détail. " +
        "1 ligne(s) ignorée(s) : ligne 3 : « N/A » n’est pas un nombre lisible (colonne « Stock conditionnements »).",
      30_000,
    );
    expect(query(database, "SELECT stock FROM products WHERE code='MED-003'")).toBe("100.0");
    expect(query(database, "SELECT type, quantity, reason FROM stock_movements m JOIN products p ON p.id=m.product_id WHERE p.code='MED-003'")).toBe(
      "Ajustement|40.0|Import de feuille de stock",
    );
  });

  it("payment, manual debt and expense: the remainder with cents settles the debt, each stored once", async () => {
    query(
      database,
      "INSERT INTO customers(name) VALUES ('Rasoa');" +
        "INSERT INTO sales(reference,customer_id,date,total,paid,status) VALUES ('VTE-E2E',last_insert_rowid(),'2026-12-01',999.9,333.3,'Crédit');",
    );
    await session.click(await session.button("Dette & comptabilité"));
    await session.click(await session.waitForXPath(`//tr[.//b[normalize-space(.)="VTE-E2E"]]//button[normalize-space(.)="Encaisser"]`));
    const amount = await session.field("Montant (Ar)");
    expect(await session.execute("return arguments[0].value;", [amount])).toBe("666,6");
    await session.clickTwice(await session.button("Valider le paiement"), 50);
    await closed("Encaisser un paiement");
    expect(await settled("SELECT paid, status FROM sales WHERE reference='VTE-E2E'", "999.9|Payée")).toBe("999.9|Payée");
    expect(query(database, "SELECT count(*), sum(amount) FROM credit_payments")).toBe("1|666.6");

    await session.click(await session.button("Nouvelle dette client"));
    await session.choose(await session.field("Client", "select"), query(database, "SELECT id FROM customers WHERE name='Rasoa'"));
    await session.type(await session.field("Montant total (Ar)"), "5 000");
    await session.type(await session.field("Motif / désignation"), "Commande livrée");
    await session.submitTwiceInOneTask(await session.button("Enregistrer la dette"));
    await closed("Nouvelle dette client");
    expect(await settled("SELECT count(*), amount, paid FROM customer_debts", "1|5000.0|0.0")).toBe("1|5000.0|0.0");

    await session.click(await session.waitForXPath(`//div[@class="tabs"]/button[contains(normalize-space(.), "Dépenses")]`));
    await session.click(await session.button("Nouvelle dépense"));
    await session.type(await session.field("Libellé"), "Taxi-brousse");
    await session.type(await session.field("Montant (Ar)"), "12 500");
    await session.clickTwice(await session.button("Enregistrer"), 50);
    await closed("Nouvelle dépense");
    expect(await settled("SELECT count(*), amount FROM expenses", "1|12500.0")).toBe("1|12500.0");

    await session.click(await session.button("Nouvelle dépense"));
    await session.type(await session.field("Libellé"), "Loyer");
    await session.type(await session.field("Montant (Ar)"), "4000abc");
    await session.click(await session.button("Enregistrer"));
    await session.waitForText("Montant (Ar) : nombre illisible (ex. 5 000 ou 12,5)");
    expect(query(database, "SELECT count(*) FROM expenses")).toBe("1");
    expect(query(database, "SELECT count(*) FROM credit_payments")).toBe("1");
    expect(query(database, "SELECT count(*) FROM customer_debts")).toBe("1");
  });
});
