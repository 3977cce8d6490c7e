// @vitest-environment happy-dom
// Document buttons on the real host: one document at a time for the whole
// interface, and the button that started it says so until the file is written.
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { existsSync } from "node:fs";
import { afterAll, afterEach, beforeAll, expect, it, vi } from "vitest";
import { DocumentButton } from "./DocumentButton";
import { startDocumentHost, type DocumentHost } from "./testing/documentHost";
import type { DocumentRequest } from "./documentRegistry";
import { runDocumentJob } from "./documentJob";
import { pdfText } from "../testing/pdfReadBack";

let documents: DocumentHost;

beforeAll(async () => {
  documents = await startDocumentHost();
});

afterEach(() => {
  cleanup();
});

afterAll(async () => {
  await documents.close();
});

const rows = Array.from({ length: 600 }, (_, index) => [`Ligne ${index + 1}`, "2.500 Ar"]);
const journal: DocumentRequest = { name: "tableReport", args: ["JOURNAL DES VENTES", ["Référence", "Montant"], rows] };

it("shows the work under way, starts nothing more meanwhile, and writes the document whole", async () => {
  const path = documents.saveAs("journal.pdf");
  const saves = documents.dialogs.length;
  const notify = vi.fn();
  render(
    <>
      <DocumentButton request={() => journal} notify={notify}>
        Journal des ventes
      </DocumentButton>
      <DocumentButton request={() => journal} notify={notify}>
        PDF stock
      </DocumentButton>
    </>,
  );
  fireEvent.click(screen.getByText("Journal des ventes"));
  const busy = screen.getByText("PDF en préparation…").closest("button");
  expect(busy?.disabled).toBe(true);
  expect(screen.getByText("PDF stock").closest("button")?.disabled).toBe(true);
  // Asked from elsewhere while one runs: refused, nothing asked of the person.
  expect(await runDocumentJob(Symbol("autre"), () => journal)).toBeUndefined();

  await waitFor(() => expect(screen.getByText("Journal des ventes").closest("button")?.disabled).toBe(false), { timeout: 30_000 });
  expect(screen.getByText("PDF stock").closest("button")?.disabled).toBe(false);
  expect(documents.dialogs.length).toBe(saves + 1);
  expect(existsSync(path)).toBe(true);
  expect(pdfText(path)).toContain("Ligne 600");
  expect(notify).not.toHaveBeenCalled();
});

it("tells why a document was not written, and nothing of a cancelled dialog", async () => {
  const notify = vi.fn();
  render(
    <DocumentButton request={() => journal} notify={notify}>
      Journal des ventes
    </DocumentButton>,
  );
  const button = () => screen.getByText("Journal des ventes").closest("button");
  const nowhere = documents.saveAs("clé-retirée/journal.pdf");
  fireEvent.click(screen.getByText("Journal des ventes"));
  await waitFor(() => expect(notify).toHaveBeenCalled(), { timeout: 30_000 });
  expect(notify.mock.calls).toEqual([[`PDF non enregistré : support retiré ou dossier introuvable (${nowhere})`, "error"]]);
  expect(existsSync(nowhere)).toBe(false);

  await waitFor(() => expect(button()?.disabled).toBe(false));
  const dialogs = documents.dialogs.length;
  documents.host.scriptSave(null);
  fireEvent.click(screen.getByText("Journal des ventes"));
  await waitFor(() => expect(documents.dialogs.length).toBe(dialogs + 1), { timeout: 30_000 });
  await waitFor(() => expect(button()?.disabled).toBe(false));
  expect(notify).toHaveBeenCalledTimes(1);
});
