// Every line the thermal ticket prints, placed top to bottom before the page
// exists, so that the paper is as long as what is printed on it.
import { formatDate, formatMoney } from "../db/format";
import { createDocument } from "./pdfDocument";
import { printableText } from "./printableText";
import {
  customerName,
  fieldText,
  paymentMethod,
  ticketAmountLines,
  ticketQuantityText,
  type ReceiptCustomer,
  type ReceiptLine,
  type ReceiptSale,
} from "./receiptData";
import { defaultFooter, defaultPharmacyName, settingOr, settingText, type DocumentSettings } from "./settingsText";
import { linesAtSeparators, wrappedLines } from "./textFit";
import { legalParts, showsLegalLine, type TicketMetrics } from "./ticketLayout";

export type TicketAlign = "left" | "center" | "right";

export interface TicketText {
  text: string;
  x: number;
  // Baseline.
  y: number;
  align: TicketAlign;
  bold: boolean;
  size: number;
}

export interface TicketPlan {
  // Millimetres of paper.
  length: number;
  texts: TicketText[];
  // The y of each rule from margin to margin.
  rules: number[];
}

// Courier: widths depend on the size only, not on the weight.
export interface TicketMeasure {
  // The text wrapped to the ticket's text width.
  lines(text: string, size: number): string[];
  width(text: string, size: number): number;
}

const lineStep = 3.5;
const pointInMm = 25.4 / 72;
// Below the baseline, in ems of the face.
const courierDescent = 0.157;

export async function courierMeasure(textWidth: number): Promise<TicketMeasure> {
  const scratch = await createDocument({ format: [80, 115] });
  scratch.setFont("courier", "normal");
  return {
    lines: (text, size) => {
      scratch.setFontSize(size);
      return wrappedLines(scratch, text, textWidth);
    },
    width: (text, size) => {
      scratch.setFontSize(size);
      return scratch.getTextWidth(printableText(text));
    },
  };
}

export function planTicket(
  sale: ReceiptSale,
  lines: readonly ReceiptLine[],
  customer: ReceiptCustomer | null | undefined,
  settings: DocumentSettings | undefined,
  paper: TicketMetrics,
  measure: TicketMeasure,
): TicketPlan {
  const { margin, textWidth, bodySize } = paper;
  const right = paper.width - margin;
  const centre = paper.width / 2;
  const texts: TicketText[] = [];
  const rules: number[] = [];
  let y = 6;

  const xFor = (align: TicketAlign) => ({ left: margin, center: centre, right })[align];
  // Writes each wrapped line of the text, `step` apart, then moves `after`
  // under the last one.
  const write = (
    text: string,
    style: { align: TicketAlign; bold: boolean; size: number; step?: number; after: number },
    wrapped = measure.lines(text, style.size),
  ) => {
    wrapped.forEach((line, index) => {
      texts.push({ text: line, x: xFor(style.align), y, align: style.align, bold: style.bold, size: style.size });
      y += index === wrapped.length - 1 ? style.after : (style.step ?? lineStep);
    });
  };
  // A text on the left and an amount on the right of the same line; the
  // amount goes under it, still on the right, when the two would touch.
  const pair = (left: string, amount: string, bold: boolean, after: number) => {
    const wrapped = measure.lines(left, bodySize);
    const last = wrapped.at(-1) ?? "";
    const room = textWidth - measure.width(last, bodySize) - measure.width(" ", bodySize);
    write(left, { align: "left", bold, size: bodySize, after: 0 });
    if (measure.width(amount, bodySize) > room) y += lineStep;
    texts.push({ text: amount, x: right, y, align: "right", bold, size: bodySize });
    y += after;
  };
  const rule = (after: number) => {
    rules.push(y);
    y += after;
  };

  // The name's lines a line of its size apart; the body starts 5 mm under the last.
  write(settingOr(settings, "pharmacy_name", defaultPharmacyName), {
    align: "center",
    bold: true,
    size: paper.nameSize,
    step: paper.nameSize * 1.15 * pointInMm,
    after: 5,
  });
  const phone = settingText(settings, "phone");
  for (const text of [settingText(settings, "legal_name"), settingText(settings, "address"), phone && `Tél: ${phone}`]) {
    if (!text) continue;
    const lines = linesAtSeparators(
      printableText(text),
      (line) => measure.width(line, bodySize) <= textWidth,
      (part) => measure.lines(part, bodySize),
    );
    write(text, { align: "center", bold: false, size: bodySize, after: lineStep }, lines);
  }
  const legal = legalParts(settings);
  if (showsLegalLine(settings) && legal.length > 0) {
    const joined = legal.join("  ");
    // NIF and STAT each on a line of its own when together they do not fit.
    write(measure.width(joined, bodySize) <= textWidth ? joined : legal.join("\n"), { align: "center", bold: false, size: bodySize, after: 4 });
  }

  rule(4);
  write("TICKET / FACTURE", { align: "center", bold: true, size: bodySize, after: 4 });
  write(`Réf: ${fieldText(sale.reference)}`, { align: "left", bold: false, size: bodySize, after: lineStep });
  write(`Date: ${formatDate(sale.date)}`, { align: "left", bold: false, size: bodySize, after: lineStep });
  write(`Client: ${customerName(customer)}`, { align: "left", bold: false, size: bodySize, after: 4 });
  rule(4);

  for (const line of lines) {
    write(fieldText(line.product_name), { align: "left", bold: true, size: bodySize, after: lineStep });
    pair(ticketQuantityText(line), formatMoney(line.total), false, 5);
  }
  rule(4);

  const amounts = ticketAmountLines(sale);
  for (const amount of amounts) pair(amount.label, amount.amount, amount.bold, 4);
  // The payment line and the footer keep the weight of the last amount line: bold after "RESTE".
  const closingBold = amounts.at(-1)?.bold ?? false;
  write(`Paiement: ${paymentMethod(sale)}`, { align: "left", bold: closingBold, size: bodySize, after: 5 });
  rule(5);
  write(settingOr(settings, "receipt_footer", defaultFooter), { align: "center", bold: closingBold, size: paper.footerSize, after: lineStep });
  y += 2;
  write("Document généré hors ligne", { align: "center", bold: closingBold, size: paper.footerSize, after: 0 });

  // Measured, not estimated: the roll is cut the side margin under the last
  // line's descenders (to the next whole millimetre), so no sale leaves blank
  // paper behind it.
  return { length: Math.ceil(y + courierDescent * paper.footerSize * pointInMm + margin), texts, rules };
}
