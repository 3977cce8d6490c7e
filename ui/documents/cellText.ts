import { printableText } from "./printableText";

// A number keeps the word after it (its unit, "Ar") on its line: a column of
// amounts or quantities is then never narrower than its widest such pair.
export function cellText(text: string): string {
  return printableText(text).replace(/(\d) (?=\S)/g, "$1\u00A0");
}
