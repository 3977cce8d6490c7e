// One stored monthly payslip as an A4 portrait document.
import type { jsPDF } from "jspdf";
import { formatDate, formatMoney } from "../db/format";
import { drawA4Header } from "./a4Header";
import { blockTop, drawPageFooters, pageFooters } from "./pageFooters";
import { bandColour, white } from "./palette";
import {
  employerChargesLine,
  footerSettings,
  orDash,
  payLineColumns,
  payLineRows,
  payslipFileName,
  payslipTexts,
  textOf,
  totalRows,
  type PayslipEmployee,
  type PayslipItem,
  type PayslipRecord,
} from "./payslipRows";
import { createDocument } from "./pdfDocument";
import { savePdf } from "./savePdf";
import type { DocumentSettings } from "./settingsText";
import { drawTable } from "./table";
import { fitText, wrappedLines } from "./textFit";

export type { PayslipEmployee, PayslipItem, PayslipRecord } from "./payslipRows";

const textGrey = 35;
const noteGrey = 55;
const identityFill = [240, 244, 242] as const;
// Each text of the references and of the identity box is cut 4 mm short of
// the next column, or at the box's inner edge (x 191) or the margin (x 196).
const leftColumnWidth = 92;
const rightColumnWidth = 86;
const boxLeftWidth = 87;
const boxRightWidth = 81;
const boxNameWidth = 172;
// The closing text wraps between the margins, its lines 1.15 × 8.5 pt apart.
const closingWidth = 182;
const closingLineHeight = 8.5 * 1.15 * (25.4 / 72);
const continuedHeadY = 9;

function employeeName(employee: PayslipEmployee): string {
  return `${textOf(employee.last_name)} ${textOf(employee.first_name)}`.trim();
}

// A page after the first still says whose payslip, and which, it belongs to:
// one line above the tables' top margin and the moved net pay.
function drawContinuedHeads(document: jsPDF, line: string): void {
  document.setTextColor(textGrey);
  document.setFont("helvetica", "normal");
  document.setFontSize(9);
  const fitted = fitText(document, line, closingWidth);
  for (let page = 2; page <= document.getNumberOfPages(); page += 1) {
    document.setPage(page);
    document.text(fitted, 14, continuedHeadY);
  }
}

export async function printPayslip(
  payslip: PayslipRecord,
  employee: PayslipEmployee,
  items: readonly PayslipItem[],
  settings?: DocumentSettings,
): Promise<string | null> {
  const texts = payslipTexts(settings);
  const document = await createDocument({ format: "a4" });
  const footers = pageFooters(document, footerSettings(settings), "bold");
  const top = drawA4Header(document, settings, texts.title);

  document.setTextColor(textGrey);
  document.setFont("helvetica", "normal");
  document.setFontSize(9);
  document.text(fitText(document, `Période : ${textOf(payslip.period)}`, leftColumnWidth), 14, top + 61);
  document.text(fitText(document, `Date de paiement : ${formatDate(payslip.pay_date)}`, leftColumnWidth), 14, top + 67);
  document.text(fitText(document, `Référence : ${textOf(payslip.reference)}`, rightColumnWidth), 110, top + 61);
  document.text(fitText(document, `Matricule : ${textOf(employee.employee_code)}`, rightColumnWidth), 110, top + 67);

  document.setFillColor(...identityFill);
  document.roundedRect(14, top + 73, 182, 25, 2, 2, "F");
  document.setFont("helvetica", "bold");
  document.text(fitText(document, employeeName(employee), boxNameWidth), 19, top + 81);
  document.setFont("helvetica", "normal");
  document.text(fitText(document, `Fonction : ${orDash(employee.job_title)}`, boxLeftWidth), 19, top + 88);
  document.text(fitText(document, `Contrat : ${orDash(employee.contract_type)}`, boxLeftWidth), 19, top + 94);
  document.text(fitText(document, `N° CNaPS : ${orDash(employee.cnaps_number)}`, boxRightWidth), 110, top + 88);
  document.text(fitText(document, `N° OSTIE : ${orDash(employee.ostie_number)}`, boxRightWidth), 110, top + 94);

  const linesEnd = drawTable(document, {
    startY: top + 104,
    head: [payLineColumns],
    body: payLineRows(payslip, items),
    fontSize: 9,
    cellPadding: 3,
    columnAlign: { 2: "right" },
    footerRoom: footers.rise,
  });
  const totalsEnd = drawTable(document, {
    startY: linesEnd + 7,
    head: [],
    body: totalRows(payslip),
    fontSize: 9,
    columnAlign: { 1: "right" },
    grid: true,
    keepTogether: true,
    footerRoom: footers.rise,
  });

  document.setFont("helvetica", "normal");
  document.setFontSize(8.5);
  const closingLines = wrappedLines(document, texts.closing, closingWidth);
  // From the net box's top: the charges 24 mm down, the closing text 8 mm
  // under them, the signature 22 mm under the charges or, under a closing
  // text that reaches it, one line under the text's last.
  const closingEnd = 32 + (closingLines.length - 1) * closingLineHeight;
  const signatureOffset = Math.max(46, closingEnd + closingLineHeight);
  // Rather than let the net pay and the signature run into the footers or
  // off the page, they go together to the top of a new page.
  const y = blockTop(document, footers, totalsEnd + 7, signatureOffset);
  document.setFillColor(...bandColour);
  document.roundedRect(110, y, 86, 16, 2, 2, "F");
  document.setTextColor(white);
  document.setFont("helvetica", "bold");
  document.setFontSize(12);
  document.text("NET À PAYER", 116, y + 10);
  document.text(formatMoney(payslip.net_salary), 190, y + 10, { align: "right" });

  document.setTextColor(noteGrey);
  document.setFont("helvetica", "normal");
  document.setFontSize(8.5);
  document.text(employerChargesLine(payslip), 14, y + 24);
  document.text(closingLines, 14, y + 32);
  document.setFont("helvetica", "bold");
  document.text(fitText(document, texts.signature, closingWidth), 196, y + signatureOffset, { align: "right" });

  drawContinuedHeads(document, `${employeeName(employee)}  •  Période : ${textOf(payslip.period)}  •  Référence : ${textOf(payslip.reference)}`);
  drawPageFooters(document, footers);
  return savePdf(document, payslipFileName(payslip, employee));
}
