// @vitest-environment happy-dom
// The frame on the real host: first start, login, forced change, the role's
// navigation, logout; and a start that cannot open the database.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import { loadSqlDatabase } from "../platform";
import { hashSecret } from "../shell/accounts/secrets";
import { startTestHost, type TestHost } from "../testing/host";

let host: TestHost | undefined;

// Each step waits for the host's answer (a password hash takes a while, longer
// on a busy machine); the bound only stops a test gone wrong.
const answered = { timeout: 30_000 };

afterEach(async () => {
  cleanup();
  if (host) await host.close();
  host = undefined;
  globalThis.__ZANVEK__ = undefined;
});


async function renderFreshApp() {
  vi.resetModules();
  const { App } = await import("./App");
  return render(<App />);
}

function type(label: string | RegExp, value: string, index = 0) {
  fireEvent.change(screen.getAllByLabelText(label)[index], { target: { value } });
}

async function submit(buttonText: string) {
  await act(async () => {
    fireEvent.click(screen.getByText(buttonText).closest("button")!);
  });
}

describe("the frame", () => {
  it("goes from the first start to the navigation of the logged-in role", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    host = await startTestHost();
    await renderFreshApp();

    await screen.findByText("Mise en service", {}, answered);
    expect(screen.getAllByText(/^(gerant|stock|vendeur)$/).map((chip) => chip.textContent)).toEqual([
      "gerant",
      "stock",
      "vendeur",
    ]);
    for (let i = 0; i < 3; i += 1) {
      type(/^Mot de passe \*/, `premier-${i}`, i);
      type(/^Confirmer le mot de passe \*/, `premier-${i}`, i);
    }
    await submit("Créer les comptes");

    await screen.findByText("Connexion", {}, answered);
    expect(screen.getByText("ZANVEK")).toBeTruthy();
    type("Nom d’utilisateur *", "STOCK");
    fireEvent.change(document.querySelector(".password-field input")!, { target: { value: "mauvais-mdp" } });
    await submit("Se connecter");
    await screen.findByText("Nom d’utilisateur ou mot de passe incorrect.", {}, answered);

    fireEvent.change(document.querySelector(".password-field input")!, { target: { value: "premier-1" } });
    await submit("Se connecter");
    await screen.findByText("Première utilisation", {}, answered);
    expect(screen.queryByText("Annuler")).toBeNull();
    type("Nouveau nom d’utilisateur *", "hery");
    type("Nom et prénom *", "Hery Rabe");
    type(/^Nouveau mot de passe \*/, "hery-secret");
    type(/^Confirmer le mot de passe \*/, "hery-secret");
    type(/^Réponse secrète \*/, "Fianarantsoa");
    await submit("Enregistrer le profil");

    const nav = await screen.findByRole("navigation", {}, answered);
    expect(within(nav).getAllByRole("button").map((entry) => entry.textContent)).toEqual([
      "Tableau de bord",
      "Configuration",
      "Clients & fournisseurs",
      "Médicaments",
      "Approvisionnement",
      "Inventaires & lots",
      "Rapport & PDF",
    ]);
    expect(document.querySelector(".avatar")?.textContent).toBe("HR");
    expect(document.querySelector(".header-user small")?.textContent).toBe("Gestionnaire de stock");
    expect(within(nav).getByText("Tableau de bord").closest("button")?.className).toBe("active");

    fireEvent.click(within(nav).getByText("Médicaments"));
    expect(within(nav).getByText("Médicaments").closest("button")?.className).toBe("active");
    expect(await screen.findByText("Médicaments & stock", {}, answered)).toBeTruthy();

    fireEvent.click(screen.getByTitle("Se déconnecter"));
    await screen.findByText("Connexion", {}, answered);
  });

  it("shows the login at once, with the pharmacy's name, when the opening was over before it", async () => {
    host = await startTestHost();
    vi.resetModules();
    const { App } = await import("./App");
    render(<App opened={{ pharmacy_name: "Pharmacie du Lac" }} />);
    expect(screen.getByText("Connexion")).toBeTruthy();
    expect(screen.getByText("Pharmacie du Lac")).toBeTruthy();
    expect(screen.queryByText("Chargement des données locales…")).toBeNull();
  });

  it("says in French that the opening failed, its own text behind the detail, with a way to try again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    await renderFreshApp();
    const reason = await screen.findByRole("alert", {}, answered);
    expect(reason.querySelector("p")?.textContent).toBe(
      "La base de données n’a pas pu être ouverte : cliquez sur « Réessayer » ; si cela se reproduit, redémarrez l’ordinateur.",
    );
    fireEvent.click(within(reason).getByRole("button", { name: "Voir le détail" }));
    expect(reason.querySelector(".damage-detail")?.textContent).toBe(
      "Texte technique de l’erreur : Fonction disponible uniquement dans l’application ZANVEK OFFLINE.",
    );
    expect(within(reason).getByRole("button", { name: "Réessayer" })).toBeTruthy();
    expect(document.querySelector(".loading > span")).toBeNull();
  });

  it.each([
    ["no user name column", ""],
    // As a start that failed on the index over the names left it.
    ["a user name column empty in every row", ", username TEXT NOT NULL DEFAULT ''"],
  ])("brings up an accounts table older than the user names (%s), with names kept from one start to the next", async (_shape, usernames) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const dataDir = mkdtempSync(join(tmpdir(), "zanvek-old-accounts-"));
    try {
      host = await startTestHost({ dataDir });
      const older = await loadSqlDatabase("sqlite:zanvek.db");
      await older.execute(
        "CREATE TABLE user_accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, role TEXT NOT NULL UNIQUE, full_name TEXT, " +
          `password_hash TEXT NOT NULL, password_salt TEXT NOT NULL${usernames})`,
      );
      const salt = "0123456789abcdef0123456789abcdef";
      for (const [role, fullName] of [["seller", "Rabe Koto"], ["manager", "Rasoa Vola"], ["stock", "Hery Be"]]) {
        await older.execute(
          "INSERT INTO user_accounts (role, full_name, password_hash, password_salt) VALUES ($1, $2, $3, $4)",
          [role, fullName, await hashSecret(`ancien-${role}`, salt), salt],
        );
      }
      const names = async () =>
        (await loadSqlDatabase("sqlite:zanvek.db")).select("SELECT role, username FROM user_accounts ORDER BY id");

      for (let start = 1; start <= 2; start += 1) {
        await host.close();
        host = await startTestHost({ dataDir });
        cleanup();
        await renderFreshApp();
        await screen.findByText("Connexion", {}, { timeout: 15_000 });
        expect(await names()).toEqual([
          { role: "seller", username: "vendeur" },
          { role: "manager", username: "gerant" },
          { role: "stock", username: "stock" },
        ]);
      }
      type("Nom d’utilisateur *", "gerant");
      fireEvent.change(document.querySelector(".password-field input")!, { target: { value: "ancien-manager" } });
      await submit("Se connecter");
      await screen.findByText("Première utilisation");
    } finally {
      cleanup();
      if (host) await host.close();
      host = undefined;
      rmSync(dataDir, { recursive: true, force: true });
    }
  }, 60_000);
  it("brings up an accounts table with neither roles nor user names, two accounts in it, without giving them a right", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const dataDir = mkdtempSync(join(tmpdir(), "zanvek-roleless-accounts-"));
    try {
      host = await startTestHost({ dataDir });
      const older = await loadSqlDatabase("sqlite:zanvek.db");
      await older.execute(
        "CREATE TABLE user_accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, full_name TEXT, password_hash TEXT NOT NULL, password_salt TEXT NOT NULL)",
      );
      const salt = "0123456789abcdef0123456789abcdef";
      const oldRows = [];
      for (const fullName of ["Rabe Koto", "Rasoa Vola"]) {
        const hash = await hashSecret(`ancien-${fullName}`, salt);
        await older.execute("INSERT INTO user_accounts (full_name, password_hash, password_salt) VALUES ($1, $2, $3)", [fullName, hash, salt]);
        oldRows.push({ full_name: fullName, password_hash: hash });
      }

      for (let start = 1; start <= 2; start += 1) {
        await host.close();
        host = await startTestHost({ dataDir });
        cleanup();
        await renderFreshApp();
        if (start === 1) {
          await screen.findByText("Mise en service", {}, answered);
          for (let i = 0; i < 3; i += 1) {
            type(/^Mot de passe \*/, `premier-${i}`, i);
            type(/^Confirmer le mot de passe \*/, `premier-${i}`, i);
          }
          await submit("Créer les comptes");
        }
        await screen.findByText("Connexion", {}, answered);
        const db = await loadSqlDatabase("sqlite:zanvek.db");
        expect(await db.select("SELECT full_name, password_hash FROM user_accounts_sans_role ORDER BY id")).toEqual(oldRows);
        expect(await db.select("SELECT role, username FROM user_accounts ORDER BY id")).toEqual([
          { role: "manager", username: "gerant" },
          { role: "stock", username: "stock" },
          { role: "seller", username: "vendeur" },
        ]);
      }
    } finally {
      cleanup();
      if (host) await host.close();
      host = undefined;
      rmSync(dataDir, { recursive: true, force: true });
    }
  }, 90_000);
});
