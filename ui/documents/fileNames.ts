// Names the save dialog proposes for the list documents.

// Today in UTC, not the local day: the file name follows the UTC calendar.
export function stockStateFileName(now: Date = new Date()): string {
  return `Stock_${now.toISOString().slice(0, 10)}.pdf`;
}

export function tableReportFileName(title: string): string {
  return `${title.replace(/[^A-Za-z0-9]+/g, "_")}.pdf`;
}

// A proposed name is a name, never a path: "/" and "\" become "_".
export function proposedFileName(name: string): string {
  return name.replace(/[/\\]/g, "_");
}
