// The catalogue's reads and writes: the three lists of the page, the save of
// the medicine form and the removal, each write one transaction.

import { selectRows, writeBatch, writeOne } from "../db/access";
import { DatabaseRefusal } from "../db/constraintRefusal";
import { errorText } from "../db/errors";
import { editProductBatch, newProductBatch, type ProductValues } from "./productForm";
import type { NamedRow, ProductRow } from "./productRow";

export function readActiveProducts(): Promise<ProductRow[]> {
  return selectRows<ProductRow>("SELECT * FROM products WHERE active=1 ORDER BY name");
}

export function readCategories(): Promise<NamedRow[]> {
  return selectRows<NamedRow>("SELECT * FROM categories ORDER BY name");
}

export function readSuppliers(): Promise<NamedRow[]> {
  return selectRows<NamedRow>("SELECT * FROM suppliers ORDER BY name");
}

export interface CatalogueLists {
  products: ProductRow[];
  categories: NamedRow[];
  suppliers: NamedRow[];
}

// The page's three lists, read at once: the two short ones do not wait
// behind the catalogue.
export async function readCatalogue(): Promise<CatalogueLists> {
  const [products, categories, suppliers] = await Promise.all([readActiveProducts(), readCategories(), readSuppliers()]);
  return { products, categories, suppliers };
}

// The stored stock is read just before the batch; the batch's UPDATE holds
// only while the stock is still that one.
export async function saveProduct(values: ProductValues, editedId: number | null): Promise<void> {
  if (editedId === null) {
    await writeBatch(newProductBatch(values));
    return;
  }
  const [stored] = await selectRows<{ stock: number }>("SELECT stock FROM products WHERE id=$1", [editedId]);
  await writeBatch(editProductBatch(values, editedId, Number(stored?.stock ?? 0)));
}

// The medicine leaves the catalogue; its history and its code stay.
export async function removeProduct(id: number): Promise<void> {
  await writeOne("UPDATE products SET active=0 WHERE id=$1", [id]);
}

// A rule of the schema (the code, the only unique column) is told as the
// data layer words it, naming the value.
export function saveFailureText(error: unknown): string {
  const text = errorText(error);
  return error instanceof DatabaseRefusal ? text : `Erreur : ${text}`;
}
