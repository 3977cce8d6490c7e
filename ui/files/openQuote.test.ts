// Delimited text walked as the spreadsheet reader walks it: a quote opens
// only a field that starts with one, on the reader's separator, and a quote
// left open is refused with the line of the file where it opens.
import { expect, it } from "vitest";
import { checkOpenQuotes, openQuoteText } from "./openQuote";

const beyond = "x".repeat(600);

it.each([
  { name: "a quote inside a field", text: `Code;Nom\r\nA1;Tube 5" long;${beyond}\r\n`, line: null },
  { name: "quoted fields closed, line breaks and doubled quotes inside", text: `Code;Nom\nA1;"a;\nb ""c"""\nA2;"d"\n`, line: null },
  { name: "a quote after another separator than the file's", text: `Code,Nom\nA1,x;"${beyond}\n`, line: null },
  { name: "a web page under a spreadsheet's name", text: `\n<table><tr><td title="${beyond}`, line: null },
  { name: "a quote open past the bound", text: `Code;Nom\r\nA1;a\r\nA2;"${beyond}`, line: 3 },
  { name: "after a quoted field holding a line break", text: `Code;Nom\nA1;"a\nb"\nA2;"${beyond}`, line: 4 },
  { name: "after a first line that names the separator", text: `sep=;\nCode;Nom\nA1;"x;y\n`, line: 3 },
  { name: "in the first field of a line, up to the file's end", text: "Code;Nom\n\"A1;x\nA2;y", line: 2 },
])("$name", ({ text, line }) => {
  if (line === null) expect(() => checkOpenQuotes(text)).not.toThrow();
  else expect(() => checkOpenQuotes(text)).toThrow(openQuoteText(line));
});
