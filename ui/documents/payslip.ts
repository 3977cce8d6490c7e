// One stored monthly payslip as an A4 portrait document.
import { jsPDF } from "jspdf";
import { formatDate, formatMoney } from "../db/format";
import { drawA4Header } from "./a4Header";
import { drawPageFooters } from "./pageFooters";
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
import { savePdf } from "./savePdf";
import type { DocumentSettings } from "./settingsText";
import { drawTable } from "./table";

export type { PayslipEmployee, PayslipItem, PayslipRecord } from "./payslipRows";

const textGrey = 35;
const noteGrey = 55;
const identityFill = [240, 244, 242] as const;
// The net box down to the signature label takes 46 mm; below this its last
// line would run into the page footer at 288 mm.
const closingBlock = 46;
const lowestClosingStart = 282 - closingBlock;
const continuedTop = 20;

export function printPayslip(
  payslip: PayslipRecord,
  employee: PayslipEmployee,
  items: readonly PayslipItem[],
  settings?: DocumentSettings,
): Promise<string | null> {
  const texts = payslipTexts(settings);
  const document = new jsPDF({ unit: "mm", format: "a4" });
  drawA4Header(document, settings, texts.title);

  document.setTextColor(textGrey);
  document.setFont("helvetica", "normal");
  document.setFontSize(9);
  document.text(`Période : ${textOf(payslip.period)}`, 14, 61);
  document.text(`Date de paiement : ${formatDate(payslip.pay_date)}`, 14, 67);
  document.text(`Référence : ${textOf(payslip.reference)}`, 110, 61);
  document.text(`Matricule : ${textOf(employee.employee_code)}`, 110, 67);

  document.setFillColor(...identityFill);
  document.roundedRect(14, 73, 182, 25, 2, 2, "F");
  document.setFont("helvetica", "bold");
  document.text(`${textOf(employee.last_name)} ${textOf(employee.first_name)}`.trim(), 19, 81);
  document.setFont("helvetica", "normal");
  document.text(`Fonction : ${orDash(employee.job_title)}`, 19, 88);
  document.text(`Contrat : ${orDash(employee.contract_type)}`, 19, 94);
  document.text(`N° CNaPS : ${orDash(employee.cnaps_number)}`, 110, 88);
  document.text(`N° OSTIE : ${orDash(employee.ostie_number)}`, 110, 94);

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
  });

  let y = totalsEnd + 7;
  // Rather than let the net pay and the signature run into the footer or off
  // the page, they go together to the top of a new page.
  if (y > lowestClosingStart) {
    document.addPage();
    y = continuedTop;
  }
  document.setFillColor(...bandColour);
  document.roundedRect(110, y, 86, 16, 2, 2, "F");
  document.setTextColor(white);
  document.setFont("helvetica", "bold");
  document.setFontSize(12);
  document.text("NET À PAYER", 116, y + 10);
  document.text(formatMoney(payslip.net_salary), 190, y + 10, { align: "right" });

  const z = y + 24;
  document.setTextColor(noteGrey);
  document.setFont("helvetica", "normal");
  document.setFontSize(8.5);
  document.text(employerChargesLine(payslip), 14, z);
  document.text(texts.closing, 14, z + 8);
  document.setFont("helvetica", "bold");
  document.text(texts.signature, 196, z + 22, { align: "right" });

  drawPageFooters(document, footerSettings(settings));
  return savePdf(document, payslipFileName(payslip, employee));
}
