import { describe, expect, it } from "vitest";
import {
  ASK_BACKUP,
  ASK_CLOSE_WITHOUT_BACKUP,
  CLOSE_CANCELLED,
  STAYS_OPEN_TO_RETRY,
  askAfterFailure,
  createCloseFlow,
  type CloseFlowDeps,
} from "./closeFlow";
import { installCloseHandling } from "./closeRegistration";

type Step = string;

interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(reason: unknown): void;
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

// Each answer is a value, or an Error/text to fail with. The exit and the
// destroy succeed unless scripted.
type Scripted<T> = T | { fail: unknown };

function answer<T>(scripted: Scripted<T> | undefined, what: string): Promise<T> {
  if (scripted === undefined) return Promise.reject(new Error(`unexpected ${what}`));
  if (typeof scripted === "object" && scripted !== null && "fail" in scripted) return Promise.reject(scripted.fail);
  return Promise.resolve(scripted);
}

interface Script {
  answers?: Scripted<boolean>[];
  backup?: Scripted<string | null>;
  forceExit?: Scripted<void>;
  destroy?: Scripted<void>;
}

function harness(script: Script) {
  const steps: Step[] = [];
  const answers = [...(script.answers ?? [])];
  const deps: CloseFlowDeps = {
    ask: (message, kind) => {
      steps.push(`ask ${kind}: ${message}`);
      return answer(answers.shift(), "question");
    },
    exportBackup: () => {
      steps.push("backup");
      return answer(script.backup, "backup");
    },
    waitForWrites: async () => {
      steps.push("wait for writes");
    },
    forceExit: () => {
      steps.push("force_exit_app");
      return script.forceExit === undefined ? Promise.resolve() : answer<void>(script.forceExit, "exit");
    },
    destroyWindow: () => {
      steps.push("destroy");
      return script.destroy === undefined ? Promise.resolve() : answer<void>(script.destroy, "destroy");
    },
    notify: (message, type) => steps.push(`notify ${type}: ${message}`),
    logError: (message) => steps.push(`console: ${message}`),
  };
  const flow = createCloseFlow(deps);
  let held = 0;
  const close = () => flow.handleCloseRequest({ preventDefault: () => (held += 1) });
  return { steps, flow, close, held: () => held };
}

const exitSteps = ["wait for writes", "force_exit_app"];
const q1 = `ask warning: ${ASK_BACKUP}`;
const q2 = `ask warning: ${ASK_CLOSE_WITHOUT_BACKUP}`;

describe("the close flow", () => {
  it.each<[string, Script, Step[]]>([
    ["Q1 Cancel ends at once without a backup", { answers: [false] }, [q1, ...exitSteps]],
    ["Q1 OK and a path chosen: backup, then exit", { answers: [true], backup: "/tmp/s.json" }, [q1, "backup", ...exitSteps]],
    [
      "save dialog cancelled, Q2 OK: exit without a backup",
      { answers: [true, true], backup: null },
      [q1, "backup", q2, ...exitSteps],
    ],
    [
      "save dialog cancelled, Q2 Cancel: the window stays",
      { answers: [true, false], backup: null },
      [q1, "backup", q2, `notify error: ${CLOSE_CANCELLED}`],
    ],
    [
      "a failed backup, Q3 OK: exit without a backup",
      { answers: [true, true], backup: { fail: new Error("disque plein") } },
      [q1, "backup", `ask error: ${askAfterFailure("disque plein")}`, ...exitSteps],
    ],
    [
      "a failed backup, Q3 Cancel: the window stays to retry",
      { answers: [true, false], backup: { fail: new Error("disque plein") } },
      [q1, "backup", `ask error: ${askAfterFailure("disque plein")}`, `notify error: ${STAYS_OPEN_TO_RETRY}`],
    ],
    [
      "Q1 cannot be shown: Q3 with the shell's text as it is",
      { answers: [{ fail: "Error: dialog refusé" }, true] },
      [q1, `ask error: ${askAfterFailure("Error: dialog refusé")}`, ...exitSteps],
    ],
    [
      "Q2 cannot be shown: Q3",
      { answers: [true, { fail: new Error("boîte indisponible") }, false], backup: null },
      [q1, "backup", q2, `ask error: ${askAfterFailure("boîte indisponible")}`, `notify error: ${STAYS_OPEN_TO_RETRY}`],
    ],
  ])("%s", async (_name, script, expected) => {
    const { steps, close, held } = harness(script);
    await close();
    expect(steps).toEqual(expected);
    expect(held()).toBe(1);
  });

  it("asks the first question in the words the user reads", () => {
    expect(ASK_BACKUP).toBe(
      "Sauvegarde des modifications avant fermeture.\n\nVoulez-vous choisir un emplacement et créer le fichier JSON de sauvegarde ?",
    );
    expect(askAfterFailure("disque plein")).toBe(
      "Sauvegarde impossible : disque plein.\n\nVoulez-vous tout de même fermer l'application sans sauvegarde ?",
    );
  });

  it("two close clicks give one question", async () => {
    const firstAnswer = deferred<boolean>();
    const steps: Step[] = [];
    let held = 0;
    const flow = createCloseFlow({
      ask: (message) => {
        steps.push(message);
        return firstAnswer.promise;
      },
      exportBackup: async () => null,
      waitForWrites: async () => undefined,
      forceExit: async () => {
        steps.push("force_exit_app");
      },
      destroyWindow: async () => undefined,
      notify: () => undefined,
      logError: () => undefined,
    });
    const event = { preventDefault: () => (held += 1) };
    const first = flow.handleCloseRequest(event);
    await flow.handleCloseRequest(event);
    expect(held).toBe(2);
    expect(steps).toEqual([ASK_BACKUP]);
    firstAnswer.resolve(false);
    await first;
    expect(steps).toEqual([ASK_BACKUP, "force_exit_app"]);
  });

  it("after a Cancel that keeps the window, the next close asks Q1 again", async () => {
    const { steps, close } = harness({ answers: [true, false, false], backup: null });
    await close();
    await close();
    expect(steps).toEqual([q1, "backup", q2, `notify error: ${CLOSE_CANCELLED}`, q1, ...exitSteps]);
  });

  it("when Q3 cannot be shown either, the window stays without a notice and the next close asks again", async () => {
    const failing = { fail: "refusé" };
    const { steps, close } = harness({ answers: [failing, failing, false] });
    await close();
    expect(steps).toEqual([q1, `ask error: ${askAfterFailure("refusé")}`, expect.stringMatching(/^console: /)]);
    await close();
    expect(steps.slice(3)).toEqual([q1, ...exitSteps]);
  });
});

describe("exiting", () => {
  it("waits for the write queue to empty before force_exit_app", async () => {
    const queue = deferred<void>();
    const steps: Step[] = [];
    const flow = createCloseFlow({
      ask: async () => false,
      exportBackup: async () => null,
      waitForWrites: () => queue.promise,
      forceExit: async () => {
        steps.push("force_exit_app");
      },
      destroyWindow: async () => undefined,
      notify: () => undefined,
      logError: () => undefined,
    });
    let held = 0;
    const event = { preventDefault: () => (held += 1) };
    const closing = flow.handleCloseRequest(event);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(steps).toEqual([]);
    // A close request while exiting is let through.
    await flow.handleCloseRequest(event);
    expect(held).toBe(1);
    queue.resolve();
    await closing;
    expect(steps).toEqual(["force_exit_app"]);
  });

  it("falls back on destroying the window when force_exit_app fails", async () => {
    const { steps, flow } = harness({ forceExit: { fail: "commande inconnue" } });
    await flow.exitApplication();
    expect(steps).toEqual([...exitSteps, "console: Fermeture native impossible, utilisation du repli fenêtre", "destroy"]);
  });

  it("when the destroy fails too, says so and the next close starts again at Q1", async () => {
    const { steps, close, held } = harness({
      answers: [false, false],
      forceExit: { fail: "commande inconnue" },
      destroy: { fail: "window|destroy non autorisé" },
    });
    await close();
    expect(steps).toEqual([
      q1,
      ...exitSteps,
      "console: Fermeture native impossible, utilisation du repli fenêtre",
      "destroy",
      "notify error: Fermeture impossible : window|destroy non autorisé",
    ]);
    await close();
    expect(held()).toBe(2);
    expect(steps[6]).toBe(q1);
  });
});

describe("the registration on the window", () => {
  it("removes the listener when the frame goes away, even if registered later", async () => {
    const registration = deferred<() => void>();
    let removed = 0;
    const dispose = installCloseHandling(async () => undefined, () => registration.promise, () => undefined);
    dispose();
    registration.resolve(() => (removed += 1));
    await registration.promise;
    await Promise.resolve();
    expect(removed).toBe(1);
  });

  it("keeps the removal until the frame goes away", async () => {
    let removed = 0;
    const dispose = installCloseHandling(
      async () => undefined,
      async () => () => (removed += 1),
      () => undefined,
    );
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(removed).toBe(0);
    dispose();
    expect(removed).toBe(1);
  });

  it("writes a failed registration to the console", async () => {
    const logged: string[] = [];
    installCloseHandling(
      async () => undefined,
      () => Promise.reject(new Error("Événements de fenêtre indisponibles.")),
      (message) => logged.push(message),
    );
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(logged).toEqual(["Interception de fermeture impossible"]);
  });
});
