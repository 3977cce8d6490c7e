import { useId, useState, type KeyboardEvent } from "react";
import { Plus, X } from "lucide-react";
import type { Notify } from "../shell/notices";
import { ReadError } from "../shell/controls/ReadError";
import { useLoad } from "../shell/controls/useLoad";
import { useWriteGuard } from "../shell/controls/useWriteGuard";
import { addCategory, categoryExists, deleteCategory, loadCategories, newCategoryName } from "./categories";

export function CategoriesPanel({ notify }: { notify: Notify }) {
  const categories = useLoad(loadCategories, []);
  const [typed, setTyped] = useState("");
  const [refusal, setRefusal] = useState<string | null>(null);
  const writing = useWriteGuard();
  const messageId = useId();

  const add = () =>
    writing.run(async () => {
      const name = newCategoryName(typed);
      if (!name.ok) {
        setRefusal(name.message);
        return;
      }
      try {
        await addCategory(name.value);
      } catch {
        notify(categoryExists, "error");
        return;
      }
      setTyped("");
      categories.reload();
    });

  // A failed delete reports nothing and leaves the list as it was.
  const remove = (id: number) =>
    writing.run(async () => {
      const removed = await deleteCategory(id).then(
        () => true,
        () => false,
      );
      if (removed) categories.reload();
    });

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
          aria-label="Nouvelle catégorie"
          aria-invalid={refusal !== null}
          aria-describedby={refusal === null ? undefined : messageId}
          onChange={(event) => {
            setRefusal(null);
            setTyped(event.target.value);
          }}
          onKeyDown={enter}
        />
        <button
          type="button"
          aria-label="Ajouter la catégorie"
          disabled={writing.busy}
          aria-busy={writing.busy || undefined}
          onClick={() => void add()}
        >
          <Plus />
        </button>
      </div>
      {refusal !== null && (
        <small id={messageId} className="field-error add-inline-error" role="alert">
          {refusal}
        </small>
      )}
      {categories.error !== null ? (
        <ReadError reason={categories.error} onRetry={categories.reload} />
      ) : (
        <div className="category-list">
          {(categories.data ?? []).map((category) => (
            <span key={category.id}>
              {category.name}
              <button
                type="button"
                title="Supprimer"
                aria-label={`Supprimer ${category.name}`}
                disabled={writing.busy}
                onClick={() => void remove(category.id)}
              >
                <X />
              </button>
            </span>
          ))}
        </div>
      )}
    </section>
  );
}
