// The open database as the start-up steps receive it: a leaf, so the steps
// (schema, migrations, seeds) need not import the opener that runs them.
import type { SqlDatabase } from "../platform";

export type DatabaseHandle = SqlDatabase;
