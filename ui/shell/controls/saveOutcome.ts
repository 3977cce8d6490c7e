// What a save did: stored, with what the person is told; nothing to record;
// or refused before anything was written, with why.
export type SaveOutcome = { kind: "stored"; message: string } | { kind: "nothing" } | { kind: "refused"; message: string };
