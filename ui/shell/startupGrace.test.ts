// The opening before the frame is first shown, on the real host: its settings
// when it ends in time, nothing when it is still waiting (here for the first
// passwords), so that the frame shows its own loading or first-run screen.
import { afterEach, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../testing/host";

let host: TestHost | undefined;

afterEach(async () => {
  if (host) await host.close();
  host = undefined;
});

async function freshStartup() {
  vi.resetModules();
  const startup = await import("./startup");
  const { firstRunPrompt } = await import("./accounts/firstRun");
  return { ...startup, firstRunPrompt };
}

describe("the opening before the first screen", () => {
  it("gives nothing while the first start waits for its passwords", async () => {
    host = await startTestHost();
    const { settingsWithin, firstRunPrompt } = await freshStartup();
    void settingsWithin(0);
    await vi.waitFor(() => expect(firstRunPrompt.current()).not.toBeNull(), { timeout: 15_000 });
    expect(await settingsWithin(300)).toBeUndefined();
    expect(firstRunPrompt.current()?.accounts.map((account) => account.username)).toEqual(["gerant", "stock", "vendeur"]);
  });

  it("gives the settings when the opening ends in time", async () => {
    host = await startTestHost();
    const { settingsWithin, firstRunPrompt } = await freshStartup();
    firstRunPrompt.subscribe((request) =>
      request?.answer(request.accounts.map((account, i) => [account.role, `premier-${i}-mdp`] as const)),
    );
    const settings = await settingsWithin(15_000);
    expect(settings).toMatchObject({ pharmacy_name: expect.any(String), address: expect.any(String) });
  });
});
