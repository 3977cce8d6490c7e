import { readFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { expect, it } from "vitest";
import { interfaceFiles } from "./layers";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

const exportedValue = /^export\s+(?:async\s+)?(?:const|let|function\*?|class)\s+([\w$]+)/gm;

function mentions(text: string, name: string): number {
  return text.match(new RegExp(`(?<![\\w$])${name.replace(/\$/g, "\\$")}(?![\\w$])`, "g"))?.length ?? 0;
}

const files = ["ui", "e2e", "bench"].flatMap((folder) => interfaceFiles(root, folder));

// An exported function or value that no other file names and its own file
// never uses is dead code kept alive by its `export`.
it("every exported function and value has a user", () => {
  const texts = new Map(files.map((file) => [file, readFileSync(resolve(root, file), "utf8")]));
  const unused = files.flatMap((file) => {
    const text = texts.get(file) ?? "";
    return [...text.matchAll(exportedValue)]
      .map((match) => match[1])
      .filter((name) => mentions(text, name) === 1 && files.every((other) => other === file || mentions(texts.get(other) ?? "", name) === 0))
      .map((name) => `${file}: ${name}`);
  });
  expect(unused).toEqual([]);
});

// TypeScript files are named in camelCase (components in PascalCase), tests
// and test support included.
it("every interface file name is written in camelCase", () => {
  const names = files.map((file) => file.split("/").pop() ?? file);
  expect(names.filter((name) => !/^[A-Za-z][A-Za-z0-9]*(\.[a-z]+)*$/.test(name))).toEqual([]);
});
