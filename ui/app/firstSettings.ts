// Imported first of all: the database opens while React's modules are still
// being evaluated, and its first replies wait for nothing.
import { settingsWithin } from "../shell/startup";

export const firstSettings = settingsWithin(300);
