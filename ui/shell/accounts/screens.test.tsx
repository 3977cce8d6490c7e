// @vitest-environment happy-dom
// The login card and its recovery dialog on the real host, as a user drives them.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import type { TestHost } from "../../testing/host";

let host: TestHost;

beforeAll(async () => {
  const { startTestHost } = await import("../../testing/host");
  host = await startTestHost();
});

afterAll(async () => {
  cleanup();
  await host.close();
  globalThis.__ZANVEK__ = undefined;
});

const question = "Quel était le nom de votre première école ?";

async function loginCardWithConfiguredManager() {
  vi.resetModules();
  const { openInterfaceDatabase } = await import("../startup");
  const { FirstRunPasswords } = await import("./firstRun");
  const { updateProfile } = await import("./profile");
  const { LoginScreen } = await import("./LoginScreen");
  await openInterfaceDatabase(async (accounts) => new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, "premier-mdp"])));
  await updateProfile(
    { id: 1, role: "manager" },
    { fullName: "Rova Rakoto", username: "Rova", password: "rova-secret", secretQuestion: question, secretAnswer: "Ampefiloha" },
  );
  render(<LoginScreen pharmacyName="" onAuthenticated={() => undefined} />);
}

// A required field of the recovery dialog, by its caption.
function field(label: string): HTMLElement {
  // The caption may be followed by the field's rule.
  return within(screen.getByRole("dialog")).getByLabelText((text) => text.startsWith(`${label} *`));
}

async function press(button: HTMLElement) {
  await act(async () => {
    button.focus();
    fireEvent.click(button);
  });
}

describe("the login card", () => {
  it("shows and hides the password without submitting", async () => {
    await loginCardWithConfiguredManager();
    expect(screen.getByText("ZANVEK")).toBeTruthy();
    const input = document.querySelector<HTMLInputElement>(".password-field input")!;
    const eye = document.querySelector<HTMLButtonElement>(".password-field button")!;
    expect([input.type, eye.title, eye.type]).toEqual(["password", "Afficher", "button"]);
    fireEvent.click(eye);
    expect([input.type, eye.title]).toEqual(["text", "Masquer"]);
    fireEvent.click(eye);
    expect([input.type, eye.title]).toEqual(["password", "Afficher"]);
    cleanup();
  });

  it("recovers a password by the secret answer, the answer field taking the focus at step 2", async () => {
    await loginCardWithConfiguredManager();
    fireEvent.click(screen.getByText("Mot de passe oublié ? Récupération hors ligne"));
    expect(screen.getByRole("dialog").querySelector(".modal-head h2")?.textContent).toBe("Récupération hors ligne");
    expect(document.activeElement).toBe(field("Nom d’utilisateur"));
    fireEvent.change(field("Nom d’utilisateur"), { target: { value: " rova " } });
    await press(screen.getByText("Afficher la question").closest("button")!);

    await screen.findByText(question);
    expect(document.activeElement).toBe(field("Réponse secrète"));
    fireEvent.change(field("Réponse secrète"), { target: { value: "AMPEFILOHA" } });
    fireEvent.change(field("Nouveau mot de passe"), { target: { value: "retrouve-1" } });
    fireEvent.change(field("Confirmer le mot de passe"), { target: { value: "retrouve-2" } });
    await press(screen.getByText("Réinitialiser").closest("button")!);
    expect(screen.getByRole("alert").textContent).toBe("Les deux mots de passe ne correspondent pas.");

    fireEvent.change(field("Confirmer le mot de passe"), { target: { value: "retrouve-1" } });
    await press(screen.getByText("Réinitialiser").closest("button")!);
    await screen.findByText("Mot de passe réinitialisé. Vous pouvez vous connecter.", {}, { timeout: 10_000 });
    expect(screen.queryByRole("dialog")).toBeNull();
    cleanup();
  });

  it("writes the password rule under both new-password fields", async () => {
    await loginCardWithConfiguredManager();
    fireEvent.click(screen.getByText("Mot de passe oublié ? Récupération hors ligne"));
    fireEvent.change(field("Nom d’utilisateur"), { target: { value: "rova" } });
    await press(screen.getByText("Afficher la question").closest("button")!);
    await screen.findByText(question);
    for (const label of ["Nouveau mot de passe", "Confirmer le mot de passe"]) {
      expect(field(label).closest("label")?.querySelector("small")?.textContent).toBe("8 caractères au moins");
    }
    cleanup();
  });

  it("tells the wait after the third wrong password and keeps the button off meanwhile", async () => {
    await loginCardWithConfiguredManager();
    const submit = screen.getByText("Se connecter").closest("button")!;
    fireEvent.change(screen.getByLabelText("Nom d’utilisateur *"), { target: { value: "rova" } });
    fireEvent.change(document.querySelector<HTMLInputElement>(".password-field input")!, { target: { value: "faux" } });
    // Each check runs as the page changes, so a second shown only briefly on
    // a busy machine is still seen; the bounds only stop a test gone wrong.
    for (let i = 0; i < 3; i += 1) {
      await press(submit);
      await waitFor(() => expect(screen.getByText("Se connecter")).toBeTruthy(), { timeout: 30_000 });
    }
    expect(screen.getByRole("alert").textContent).toBe("Nom d’utilisateur ou mot de passe incorrect. Réessayez dans 2 s");
    expect(screen.getByText("Se connecter").closest("button")!.disabled).toBe(true);
    await waitFor(() => expect(screen.getByRole("alert").textContent).toMatch(/Réessayez dans 1 s$/), { timeout: 10_000 });
    await waitFor(() => expect(screen.getByText("Se connecter").closest("button")!.disabled).toBe(false), { timeout: 10_000 });
    cleanup();
  });
});
