import { describe, expect, it } from "vitest";
import { readChosenFile } from "./chosenFile";
import { errorText } from "../db/errors";
import { watchedFile } from "./testing/watchedFile";

const megabyte = 1024 * 1024;
const tooLarge = (mb: number) =>
  `Fichier trop volumineux (${mb} Mo) : un import accepte 20 Mo au plus. Découpez-le en plusieurs fichiers.`;

describe("readChosenFile", () => {
  it.each([
    [0, "lu"],
    [20 * megabyte, "lu"],
    [20 * megabyte + 1, tooLarge(21)],
    [50 * megabyte, tooLarge(50)],
  ])("answers a file of %i bytes with %s, reading only what it accepts", async (size, expected) => {
    const file = watchedFile("catalogue.csv", size);
    const outcome = await readChosenFile(file).then(() => "lu", errorText);
    expect(outcome).toBe(expected);
    expect(file.reads).toBe(expected === "lu" ? 1 : 0);
  });
});
