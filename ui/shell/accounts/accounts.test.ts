// The account operations on the real host and a real SQLite file.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { startTestHost, type TestHost } from "../../testing/host";
import { FirstRunPasswords, type FirstRunAccount } from "./firstRun";

// A newly loaded page: fresh database layer, fresh write queue, fresh shell modules.
async function freshPage() {
  vi.resetModules();
  return {
    ...(await import("../startup")),
    ...(await import("./login")),
    ...(await import("./profile")),
    ...(await import("./secrets")),
    ...(await import("../../db/access")),
  };
}

function typedPasswords(asked: FirstRunAccount[][]) {
  return async (accounts: readonly FirstRunAccount[]) => {
    asked.push([...accounts]);
    return new FirstRunPasswords(accounts.map(({ role }): [typeof role, string] => [role, `premier-${role}`]));
  };
}

let host: TestHost;

beforeAll(async () => {
  host = await startTestHost();
});

afterAll(async () => {
  await host.close();
});

describe("the role accounts", () => {
  it("are made from the first-start passwords, once", async () => {
    const asked: FirstRunAccount[][] = [];
    const page = await freshPage();
    await page.openInterfaceDatabase(typedPasswords(asked));
    expect(asked).toEqual([
      [
        { role: "manager", roleLabel: "Gérant", fullName: "Gérant", username: "gerant" },
        { role: "stock", roleLabel: "Gestionnaire de stock", fullName: "Gestionnaire de stock", username: "stock" },
        { role: "seller", roleLabel: "Vendeur", fullName: "Vendeur", username: "vendeur" },
      ],
    ]);
    const rows = await page.selectRows("SELECT * FROM user_accounts ORDER BY id");
    expect(rows.map((row) => [row.role, row.full_name, row.username, row.must_change_password, row.active])).toEqual([
      ["manager", "Gérant", "gerant", 1, 1],
      ["stock", "Gestionnaire de stock", "stock", 1, 1],
      ["seller", "Vendeur", "vendeur", 1, 1],
    ]);
    for (const row of rows) {
      expect(row.password_salt).toMatch(/^[0-9a-f]{32}$/);
      expect(row.password_hash).toBe(await page.hashSecret(`premier-${row.role}`, String(row.password_salt)));
      expect([row.secret_question, row.secret_answer_hash, row.secret_answer_salt]).toEqual(["", "", ""]);
    }

    const again = await freshPage();
    await again.openInterfaceDatabase(typedPasswords(asked));
    expect(asked).toHaveLength(1);
    expect(await again.selectRows("SELECT id FROM user_accounts")).toHaveLength(3);
  });
});

describe("login", () => {
  it.each([
    ["gerant", "premier-manager"],
    ["GERANT", "premier-manager"],
    ["Gerant", "premier-manager"],
    ["  gerant  ", "premier-manager"],
  ])("%j with the right password opens the seeded account", async (username, password) => {
    const page = await freshPage();
    expect(await page.loginAccount(username, password)).toEqual({
      id: 1,
      role: "manager",
      roleLabel: "Gérant",
      fullName: "Gérant",
      username: "gerant",
      secretQuestion: "",
      mustChangePassword: true,
    });
  });

  it.each([
    ["a wrong password", "gerant", "premier-stock"],
    ["a password with a trailing space", "gerant", "premier-manager "],
    ["an unknown user name", "gerante", "premier-manager"],
    ["an empty user name", "", "premier-manager"],
  ])("%s is refused with one message", async (_case, username, password) => {
    const page = await freshPage();
    await expect(page.loginAccount(username, password)).rejects.toThrow("Nom d’utilisateur ou mot de passe incorrect.");
  });

  it("refuses an inactive account even with its password, and hides it from recovery", async () => {
    const page = await freshPage();
    await page.writeOne("UPDATE user_accounts SET active=0 WHERE role=$1", ["seller"]);
    try {
      await expect(page.loginAccount("vendeur", "premier-seller")).rejects.toThrow(
        "Nom d’utilisateur ou mot de passe incorrect.",
      );
      await expect(page.getRecoveryQuestion("vendeur")).rejects.toThrow(
        "Aucun compte ne correspond à ce nom d’utilisateur.",
      );
    } finally {
      await page.writeOne("UPDATE user_accounts SET active=1 WHERE role=$1", ["seller"]);
    }
    expect((await page.loginAccount("VENDEUR", "premier-seller")).role).toBe("seller");
  });

  it("a seeded account has no recovery yet", async () => {
    const page = await freshPage();
    await expect(page.getRecoveryQuestion("stock")).rejects.toThrow(
      "Ce compte utilise encore ses identifiants par défaut. Connectez-vous avec ceux-ci pour configurer la récupération.",
    );
  });
});

describe("the profile and recovery", () => {
  const question = "Dans quelle ville êtes-vous né(e) ?";

  it.each([
    [{ fullName: " " }, "Tous les champs du profil et de récupération sont obligatoires."],
    [{ secretAnswer: "" }, "Tous les champs du profil et de récupération sont obligatoires."],
    [{ username: "ab" }, "Le nom d’utilisateur doit contenir"],
    [{ username: "a".repeat(41) }, "Le nom d’utilisateur doit contenir"],
    [{ username: "rova rakoto" }, "Le nom d’utilisateur doit contenir"],
    [{ username: "rova@pharma" }, "Le nom d’utilisateur doit contenir"],
    [{ username: "éloïse" }, "Le nom d’utilisateur doit contenir"],
    [{ password: "1234567" }, "Le nouveau mot de passe doit contenir au moins 8 caractères."],
    [{ username: "STOCK" }, "Ce nom d’utilisateur est déjà utilisé."],
  ])("%j is refused: %s", async (change, message) => {
    const page = await freshPage();
    const form = { fullName: "Rova", username: "rova", password: "motdepasse", secretQuestion: question, secretAnswer: "Tana" };
    await expect(page.updateProfile({ id: 1, role: "manager" }, { ...form, ...change })).rejects.toThrow(message);
    const [row] = await page.selectRows("SELECT username,must_change_password FROM user_accounts WHERE id=1");
    expect(row).toEqual({ username: "gerant", must_change_password: 1 });
  });

  it("does not write over another account whose id it holds", async () => {
    const page = await freshPage();
    // As after a restore: the id 1 now belongs to the manager, not to this seller.
    await expect(
      page.updateProfile(
        { id: 1, role: "seller" },
        { fullName: "Intrus", username: "intrus", password: "motdepasse", secretQuestion: question, secretAnswer: "x" },
      ),
    ).rejects.toThrow("L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.");
    const [row] = await page.selectRows("SELECT full_name,username FROM user_accounts WHERE id=1");
    expect(row).toEqual({ full_name: "Gérant", username: "gerant" });
  });

  it("saves name, credentials and recovery; the answer is then checked without case, spaces or accents", async () => {
    const page = await freshPage();
    const saved = await page.updateProfile(
      { id: 1, role: "manager" },
      {
        fullName: "  Rova Rakoto ",
        username: " Rova.R ",
        password: "nouveau mot",
        secretQuestion: question,
        secretAnswer: " Antananarivo ",
      },
    );
    expect(saved).toEqual({
      id: 1,
      role: "manager",
      roleLabel: "Gérant",
      fullName: "Rova Rakoto",
      username: "Rova.R",
      secretQuestion: question,
      mustChangePassword: false,
    });
    expect((await page.loginAccount("rova.r", "nouveau mot")).mustChangePassword).toBe(false);
    await expect(page.loginAccount("gerant", "premier-manager")).rejects.toThrow("incorrect");

    expect(await page.getRecoveryQuestion("ROVA.R")).toEqual({ username: "Rova.R", question });
    await expect(page.resetPasswordByAnswer({ username: "inconnu", answer: "x", newPassword: "1234567" })).rejects.toThrow(
      "Le nouveau mot de passe doit contenir au moins 8 caractères.",
    );
    await expect(page.resetPasswordByAnswer({ username: "stock", answer: "x", newPassword: "12345678" })).rejects.toThrow(
      "Récupération impossible pour ce compte.",
    );
    expect(await page.resetPasswordByAnswer({ username: "Rova.R", answer: "  ANTANANARÍVO ", newPassword: "oublié-puis-retrouvé" })).toBe(true);
    expect((await page.loginAccount("Rova.R", "oublié-puis-retrouvé")).fullName).toBe("Rova Rakoto");
    await expect(
      page.resetPasswordByAnswer({ username: "Rova.R", answer: "Antana narivo", newPassword: "encore-un-autre" }),
    ).rejects.toThrow("La réponse secrète est incorrecte.");
    const [row] = await page.selectRows("SELECT must_change_password,secret_question FROM user_accounts WHERE id=1");
    expect(row).toEqual({ must_change_password: 0, secret_question: question });
  });

  it("lets an account change the letter case of its own user name", async () => {
    const page = await freshPage();
    const saved = await page.updateProfile(
      { id: 2, role: "stock" },
      { fullName: "Hery", username: "STOCK", password: "motdepasse", secretQuestion: question, secretAnswer: "x" },
    );
    expect(saved.username).toBe("STOCK");
  });
});

describe("a seeded user name held by another account", () => {
  it("gives the role a free derived name instead of failing every start", async () => {
    const page = await freshPage();
    // The stock keeper took "vendeur", then the seller's account went away.
    await page.writeOne("DELETE FROM user_accounts WHERE role=$1", ["seller"]);
    await page.writeOne("UPDATE user_accounts SET username=$1 WHERE role=$2", ["Vendeur", "stock"]);

    const asked: FirstRunAccount[][] = [];
    const next = await freshPage();
    await next.openInterfaceDatabase(typedPasswords(asked));
    expect(asked).toEqual([[{ role: "seller", roleLabel: "Vendeur", fullName: "Vendeur", username: "vendeur2" }]]);
    const seller = await next.loginAccount("vendeur2", "premier-seller");
    expect(seller).toMatchObject({ role: "seller", mustChangePassword: true });
  });
});
