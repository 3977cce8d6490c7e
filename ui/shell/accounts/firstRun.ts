// First passwords of the role accounts, typed at the first start. They live
// in memory only until hashed, and are dropped right after.
import type { Role } from "./roles";

export const MIN_PASSWORD_LENGTH = 8;

export interface FirstRunAccount {
  role: Role;
  roleLabel: string;
  fullName: string;
  username: string;
}

export class FirstRunPasswords {
  readonly #byRole: Map<Role, string>;

  constructor(entries: Iterable<readonly [Role, string]>) {
    this.#byRole = new Map(entries);
  }

  firstRunPassword(role: Role): string {
    const password = this.#byRole.get(role);
    if (password === undefined || password.length < MIN_PASSWORD_LENGTH) {
      throw new Error(`Mot de passe de première connexion manquant pour le rôle ${role}.`);
    }
    return password;
  }

  forget(): void {
    this.#byRole.clear();
  }
}

// Asked once per start, for every role that has no account yet.
export type FirstRunPasswordSource = (accounts: readonly FirstRunAccount[]) => Promise<FirstRunPasswords>;

export interface FirstRunRequest {
  accounts: readonly FirstRunAccount[];
  answer(passwords: Iterable<readonly [Role, string]>): void;
}

export interface FirstRunPrompt {
  ask: FirstRunPasswordSource;
  current(): FirstRunRequest | null;
  subscribe(listener: (request: FirstRunRequest | null) => void): () => void;
}

// Links the opening of the database, which waits, to the screen that answers.
export function createFirstRunPrompt(): FirstRunPrompt {
  let pending: FirstRunRequest | null = null;
  const listeners = new Set<(request: FirstRunRequest | null) => void>();
  const publish = () => listeners.forEach((listener) => listener(pending));
  return {
    ask(accounts) {
      return new Promise((resolve) => {
        pending = {
          accounts,
          answer(passwords) {
            pending = null;
            publish();
            resolve(new FirstRunPasswords(passwords));
          },
        };
        publish();
      });
    },
    current: () => pending,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

export const firstRunPrompt = createFirstRunPrompt();
