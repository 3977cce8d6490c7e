import { useCallback, useEffect, useState, type KeyboardEvent } from "react";
import { Plus, X } from "lucide-react";
import type { Notify } from "../shell/notices";
import { addCategory, categoryExists, deleteCategory, loadCategories, newCategoryName, type Category } from "./categories";

export function CategoriesPanel({ notify }: { notify: Notify }) {
  const [categories, setCategories] = useState<Category[]>([]);
  const [typed, setTyped] = useState("");

  // A failed read leaves the list as it was.
  const refresh = useCallback(async () => {
    const rows = await loadCategories().catch(() => null);
    if (rows) setCategories(rows);
  }, []);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  const add = async () => {
    const name = newCategoryName(typed);
    if (name === null) return;
    try {
      await addCategory(name);
    } catch {
      notify(categoryExists, "error");
      return;
    }
    setTyped("");
    await refresh();
  };

  const remove = async (id: number) => {
    const removed = await deleteCategory(id).then(
      () => true,
      () => false,
    );
    if (removed) await refresh();
  };

  const enter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    void add();
  };

  return (
    <section className="panel">
      <div className="panel-head">
        <div>
          <h2>Catégories</h2>
          <p>Classement des médicaments</p>
        </div>
      </div>
      <div className="add-inline">
        <input
          type="text"
          value={typed}
          placeholder="Nouvelle catégorie"
          onChange={(event) => setTyped(event.target.value)}
          onKeyDown={enter}
        />
        <button type="button" aria-label="Ajouter la catégorie" onClick={() => void add()}>
          <Plus />
        </button>
      </div>
      <div className="category-list">
        {categories.map((category) => (
          <span key={category.id}>
            {category.name}
            <button type="button" title="Supprimer" onClick={() => void remove(category.id)}>
              <X />
            </button>
          </span>
        ))}
      </div>
    </section>
  );
}
