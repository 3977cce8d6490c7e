// The interface's layers, read from its import statements. From the bottom:
// the host bridge (ui/platform.ts, ui/sqlAnswer.ts), the data layer (ui/db),
// the reading of a chosen file (ui/files, beside the data layer, which it
// uses only for its error texts and formats), the shared frame and controls (ui/shell), the document library
// (ui/documents, whose buttons are the frame's own), the features (every
// other folder: catalogue, sales, …), and ui/app, which composes the
// features. A file imports from its own folder or from a lower layer, so a
// feature imports no other feature: what two features share moves down into
// a shared layer.
// Test support (ui/testing, any `testing/` folder) serves tests only.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, normalize, relative } from "node:path";

export interface Import {
  from: string;
  to: string;
}

const hostFiles = new Set(["platform", "sqlAnswer"]);
const sharedRanks = new Map([
  ["host", 0],
  ["db", 1],
  ["files", 2],
  ["shell", 3],
  ["documents", 4],
]);
const featureRank = 5;
const appRank = 6;

// Paths are relative to the repository root, with forward slashes.
export function unitOf(file: string): string {
  const [top, second, ...rest] = file.split("/");
  if (top !== "ui" || second === undefined) return file;
  if (rest.length === 0) return hostFiles.has(second.replace(/(\.test)?\.tsx?$/, "")) ? "host" : "ui";
  return second;
}

function rankOf(unit: string): number {
  if (unit === "app") return appRank;
  return sharedRanks.get(unit) ?? featureRank;
}

export function isTest(file: string): boolean {
  return /\.test\.tsx?$/.test(file);
}

export function isTestSupport(file: string): boolean {
  return !isTest(file) && file.split("/").includes("testing");
}

function describeUnit(unit: string): string {
  if (unit === "host") return "the host bridge";
  return rankOf(unit) === featureRank ? `feature ui/${unit}` : `ui/${unit}`;
}

// What is wrong with one import, or undefined.
export function importFault({ from, to }: Import): string | undefined {
  const product = !isTest(from) && !isTestSupport(from);
  if (product && (isTest(to) || isTestSupport(to))) return "product code imports test support";
  const fromUnit = unitOf(from);
  const toUnit = unitOf(to);
  if (toUnit === "testing") return undefined;
  if (fromUnit === "testing") return rankOf(toUnit) < featureRank ? undefined : `ui/testing imports ${describeUnit(toUnit)}`;
  if (fromUnit === toUnit || rankOf(toUnit) < rankOf(fromUnit)) return undefined;
  return `${describeUnit(fromUnit)} imports ${describeUnit(toUnit)}`;
}

function importsByFile(imports: readonly Import[]): Map<string, string[]> {
  const next = new Map<string, string[]>();
  for (const { from, to } of imports) next.set(from, [...(next.get(from) ?? []), to]);
  return next;
}

// Every circle of files, each as the files it passes through.
export function importCircles(imports: readonly Import[]): string[][] {
  const next = importsByFile(imports);
  // Tarjan's strongly connected components.
  const index = new Map<string, number>();
  const low = new Map<string, number>();
  const stack: string[] = [];
  const onStack = new Set<string>();
  const circles: string[][] = [];
  const visit = (file: string) => {
    index.set(file, index.size);
    low.set(file, index.get(file) ?? 0);
    stack.push(file);
    onStack.add(file);
    for (const to of next.get(file) ?? []) {
      if (!index.has(to)) {
        visit(to);
        low.set(file, Math.min(low.get(file) ?? 0, low.get(to) ?? 0));
      } else if (onStack.has(to)) {
        low.set(file, Math.min(low.get(file) ?? 0, index.get(to) ?? 0));
      }
    }
    if (low.get(file) !== index.get(file)) return;
    const component: string[] = [];
    for (let top = stack.pop(); top !== undefined; top = stack.pop()) {
      onStack.delete(top);
      component.push(top);
      if (top === file) break;
    }
    const selfImport = next.get(file)?.includes(file) ?? false;
    if (component.length > 1 || selfImport) circles.push(component.sort());
  };
  for (const file of next.keys()) if (!index.has(file)) visit(file);
  return circles;
}

// Product modules that no product module reaches from the entry points:
// either dead, or test support under a product name.
export function unreachedModules(files: readonly string[], imports: readonly Import[], entries: readonly string[]): string[] {
  const next = importsByFile(imports);
  const reached = new Set<string>();
  const pending = [...entries];
  for (let file = pending.pop(); file !== undefined; file = pending.pop()) {
    if (reached.has(file)) continue;
    reached.add(file);
    pending.push(...(next.get(file) ?? []));
  }
  return files.filter((file) => !isTest(file) && !isTestSupport(file) && !reached.has(file));
}

// Static imports and re-exports (type-only ones too), side-effect imports,
// dynamic imports, and workers started from a module's address.
const importPatterns = [
  /^\s*(?:import|export)\s+(?:type\s+)?(?:[\w$]+\s*,?\s*)?(?:\*(?:\s+as\s+[\w$]+)?|\{[^}]*\})?\s*from\s*["']([^"']+)["']/gm,
  /^\s*import\s*["']([^"']+)["']/gm,
  /\bimport\(\s*["']([^"']+)["']\s*\)/g,
  /\bnew\s+URL\(\s*["'](\.[^"']+)["']\s*,\s*import\.meta\.url\s*\)/g,
];

export function importedPaths(source: string): string[] {
  return importPatterns.flatMap((pattern) => [...source.matchAll(pattern)].map((match) => match[1]));
}

const endings = ["", ".ts", ".tsx", "/index.ts", "/index.tsx"];

function resolveImport(root: string, from: string, path: string): string | undefined {
  const base = normalize(join(dirname(from), path));
  const found = endings.map((ending) => base + ending).find((file) => existsSync(join(root, file)) && statSync(join(root, file)).isFile());
  return found?.split("\\").join("/");
}

export function interfaceFiles(root: string, folder = "ui"): string[] {
  return readdirSync(join(root, folder), { withFileTypes: true }).flatMap((entry) => {
    const path = `${folder}/${entry.name}`;
    if (entry.isDirectory()) return interfaceFiles(root, path);
    return /\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

export interface ImportGraph {
  files: string[];
  imports: Import[];
  unresolved: string[];
}

// The relative imports of every interface module that land on a module
// (stylesheets and data files are left out).
export function importGraph(root: string): ImportGraph {
  const files = interfaceFiles(root);
  const imports: Import[] = [];
  const unresolved: string[] = [];
  for (const from of files) {
    for (const path of importedPaths(readFileSync(join(root, from), "utf8"))) {
      if (!path.startsWith(".")) continue;
      const to = resolveImport(root, from, path);
      if (to === undefined) unresolved.push(`${from}: ${path}`);
      else if (/\.tsx?$/.test(to) && !relative("ui", to).startsWith("..")) imports.push({ from, to });
    }
  }
  return { files, imports, unresolved };
}
