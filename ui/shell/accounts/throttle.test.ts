// Wrong passwords and wrong secret answers on the real host: the wait grows per
// user name and outlives the page; unknown names cost what known ones do.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../../testing/host";
import { FirstRunPasswords } from "./firstRun";

let host: TestHost;

// A newly loaded page on the same host process: every module of the page is new.
async function freshPage() {
  vi.resetModules();
  const startup = await import("../startup");
  await startup.openInterfaceDatabase(
    async (accounts) => new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, "premier-mdp"])),
  );
  return { ...(await import("./login")), ...(await import("./profile")) };
}

type Page = Awaited<ReturnType<typeof freshPage>>;

// What a try gave: "ok", or the refusal's text and wait.
async function outcome(attempt: Promise<unknown>): Promise<string> {
  try {
    await attempt;
    return "ok";
  } catch (failure) {
    const { RefusedAttempt } = await import("./login");
    if (failure instanceof RefusedAttempt) return `${failure.message}|${failure.waitSeconds}`;
    return String(failure);
  }
}

// Past the host's wait: later on a busy machine, never sooner, whatever the timer's rounding.
const waitOut = (seconds: number) => new Promise((resolve) => setTimeout(resolve, seconds * 1000 + 100));

// What the host has left of a wait of `seconds` once `elapsedMs` have passed on its clock.
const secondsLeft = (seconds: number, elapsedMs: number) => Math.ceil(seconds - elapsedMs / 1000);

beforeAll(async () => {
  host = await startTestHost();
  const page = await freshPage();
  await page.updateProfile(
    { id: 2, role: "stock" },
    {
      fullName: "Hery Rabe",
      username: "hery",
      password: "mot-de-passe-stock",
      secretQuestion: "Quel est le prénom de votre mère ?",
      secretAnswer: "Voahirana",
    },
  );
});

afterAll(async () => {
  await host.close();
});

const tries: [string, (page: Page) => Promise<unknown>, (page: Page) => Promise<unknown>, string][] = [
  [
    "wrong passwords at login",
    (page) => page.loginAccount("Gerant", "pas-le-bon"),
    (page) => page.loginAccount("gerant", "premier-mdp"),
    "Nom d’utilisateur ou mot de passe incorrect.",
  ],
  [
    "wrong secret answers",
    (page) => page.resetPasswordByAnswer({ username: "HERY", answer: "Autre", newPassword: "nouveau-mdp-1" }),
    (page) => page.resetPasswordByAnswer({ username: "hery", answer: "voahirana", newPassword: "nouveau-mdp-1" }),
    "La réponse secrète est incorrecte.",
  ],
];

describe("the wait after wrong attempts", () => {
  it.each(tries)("grows with %s and is still there after the page is loaded again", async (_case, wrong, right, text) => {
    let page = await freshPage();
    const seen: string[] = [];
    // When the last wrong try was sent and answered, on this side's clock.
    let sent = 0;
    let answered = 0;
    for (let i = 0; i < 5; i += 1) {
      sent = performance.now();
      const answer = await outcome(wrong(page));
      answered = performance.now();
      seen.push(answer);
      const wait = Number(answer.split("|")[1]);
      // Waited out, so that each of the five is a real wrong attempt.
      if (i < 4 && wait > 0) await waitOut(wait);
    }
    expect(seen).toEqual([`${text}|0`, `${text}|0`, `${text}|2`, `${text}|4`, `${text}|8`]);

    page = await freshPage();
    // The sixth try waits, however right it is, and says for how long: what
    // is left of the 8 s, however long the page took to load again. The host
    // counted them between the fifth try's sending and the sixth's answer.
    const sixthSent = performance.now();
    const sixth = await outcome(right(page));
    const sixthAnswered = performance.now();
    expect(sixth).toMatch(/^\|\d+$/);
    const left = Number(sixth.slice(1));
    expect(left).toBeGreaterThanOrEqual(Math.max(1, secondsLeft(8, sixthAnswered - sent)));
    expect(left).toBeLessThanOrEqual(secondsLeft(8, sixthSent - answered));
  }, 60_000);

  it("costs the same for an unknown user name as for a known one", async () => {
    const page = await freshPage();
    const time = async (username: string) => {
      const started = performance.now();
      expect(await outcome(page.loginAccount(username, "pas-le-bon"))).toBe("Nom d’utilisateur ou mot de passe incorrect.|0");
      return performance.now() - started;
    };
    // The quickest of each: another process's work only ever lengthens a try.
    // Two free wrong tries for each known name.
    let known = Number.POSITIVE_INFINITY;
    let unknown = Number.POSITIVE_INFINITY;
    for (const [name, stranger] of [
      ["vendeur", "personne-1"],
      ["hery", "personne-2"],
      ["VENDEUR", "personne-3"],
      ["Hery", "personne-4"],
    ]) {
      known = Math.min(known, await time(name));
      unknown = Math.min(unknown, await time(stranger));
    }
    expect(unknown / known).toBeGreaterThan(0.5);
    expect(unknown / known).toBeLessThan(2);
  }, 60_000);
});
