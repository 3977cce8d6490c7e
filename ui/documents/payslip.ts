// One stored monthly payslip as an A4 portrait document.
import { formatDate, formatMoney } from "../db/format";
import { drawA4Header } from "./a4Header";
import { blockTop, drawPageFooters } from "./pageFooters";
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

export async function printPayslip(
  payslip: PayslipRecord,
  employee: PayslipEmployee,
  items: readonly PayslipItem[],
  settings?: DocumentSettings,
): Promise<string | null> {
  const texts = payslipTexts(settings);
  const document = await createDocument({ format: "a4" });
  drawA4Header(document, settings, texts.title);

  document.setTextColor(textGrey);
  document.setFont("helvetica", "normal");
  document.setFontSize(9);
  document.text(fitText(document, `Période : ${textOf(payslip.period)}`, leftColumnWidth), 14, 61);
  document.text(fitText(document, `Date de paiement : ${formatDate(payslip.pay_date)}`, leftColumnWidth), 14, 67);
  document.text(fitText(document, `Référence : ${textOf(payslip.reference)}`, rightColumnWidth), 110, 61);
  document.text(fitText(document, `Matricule : ${textOf(employee.employee_code)}`, rightColumnWidth), 110, 67);

  document.setFillColor(...identityFill);
  document.roundedRect(14, 73, 182, 25, 2, 2, "F");
  document.setFont("helvetica", "bold");
  document.text(fitText(document, `${textOf(employee.last_name)} ${textOf(employee.first_name)}`.trim(), boxNameWidth), 19, 81);
  document.setFont("helvetica", "normal");
  document.text(fitText(document, `Fonction : ${orDash(employee.job_title)}`, boxLeftWidth), 19, 88);
  document.text(fitText(document, `Contrat : ${orDash(employee.contract_type)}`, boxLeftWidth), 19, 94);
  document.text(fitText(document, `N° CNaPS : ${orDash(employee.cnaps_number)}`, boxRightWidth), 110, 88);
  document.text(fitText(document, `N° OSTIE : ${orDash(employee.ostie_number)}`, boxRightWidth), 110, 94);

  const linesEnd = drawTable(document, {
    startY: 104,
    head: [payLineColumns],
    body: payLineRows(payslip, items),
    fontSize: 9,
    cellPadding: 3,
    columnAlign: { 2: "right" },
  });
  const totalsEnd = drawTable(document, {
    startY: linesEnd + 7,
    head: [],
    body: totalRows(payslip),
    fontSize: 9,
    columnAlign: { 1: "right" },
    grid: true,
    keepTogether: true,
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
  const y = blockTop(document, totalsEnd + 7, signatureOffset);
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

  drawPageFooters(document, footerSettings(settings));
  return savePdf(document, payslipFileName(payslip, employee));
}
