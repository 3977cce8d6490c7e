// The medicine categories: names only, unique as typed.
import { selectRows, writeOne } from "../db/access";
import { readRequiredText, type TextFieldReading } from "../shell/controls/textRules";

export interface Category {
  id: number;
  name: string;
}

export const categoryExists = "Cette catégorie existe déjà.";

// Byte order of the database: capitals first, accented initials after z.
export function loadCategories(): Promise<Category[]> {
  return selectRows<Category>("SELECT * FROM categories ORDER BY name");
}

// The name to add, trimmed; refused when nothing is left.
export function newCategoryName(typed: string): TextFieldReading {
  return readRequiredText("Nouvelle catégorie", typed);
}

export async function addCategory(name: string): Promise<void> {
  await writeOne("INSERT INTO categories(name) VALUES ($1)", [name]);
}

// Medicines keep their category text: they do not refer to this table.
export async function deleteCategory(id: number): Promise<void> {
  await writeOne("DELETE FROM categories WHERE id=$1", [id]);
}
