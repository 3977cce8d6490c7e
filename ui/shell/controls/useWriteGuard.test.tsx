// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Button } from "./Button";
import { useWriteGuard } from "./useWriteGuard";

afterEach(cleanup);

function deferred() {
  let resolve = () => {};
  let reject: (reason: Error) => void = () => {};
  const promise = new Promise<void>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

function SupplyForm({ store, onFailure }: { store: () => Promise<void>; onFailure: (err: unknown) => void }) {
  const guard = useWriteGuard();
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        guard.run(store).catch(onFailure);
      }}
    >
      <Button busy={guard.busy}>Enregistrer</Button>
      <button type="button" onClick={() => void guard.run(store).catch(onFailure)}>
        Encore
      </button>
    </form>
  );
}

function renderForm() {
  let pending = deferred();
  const store = vi.fn(() => pending.promise);
  const onFailure = vi.fn();
  const { container } = render(<SupplyForm store={store} onFailure={onFailure} />);
  const form = container.querySelector("form")!;
  const next = () => {
    pending = deferred();
  };
  return { form, store, onFailure, settle: () => pending, next };
}

describe("useWriteGuard", () => {
  it("runs two submits of one task once, shows it busy, and ignores a click while it runs", async () => {
    const { form, store, settle } = renderForm();
    act(() => {
      form.requestSubmit();
      form.requestSubmit();
    });
    expect(store).toHaveBeenCalledTimes(1);
    const button = screen.getByRole("button", { name: "Enregistrer" });
    expect(button).toHaveProperty("disabled", true);
    expect(button.getAttribute("aria-busy")).toBe("true");
    expect(button.className).toBe("btn btn-primary btn-busy");

    fireEvent.click(screen.getByText("Encore"));
    fireEvent.click(button);
    expect(store).toHaveBeenCalledTimes(1);

    await act(async () => settle().resolve());
    expect(button).toHaveProperty("disabled", false);
    expect(button.hasAttribute("aria-busy")).toBe(false);
    expect(button.className).toBe("btn btn-primary");
  });

  it("hands a failure to the caller and is ready again after it", async () => {
    const { form, store, onFailure, settle, next } = renderForm();
    act(() => form.requestSubmit());
    await act(async () => settle().reject(new Error("database is locked")));
    expect(onFailure).toHaveBeenCalledExactlyOnceWith(new Error("database is locked"));
    const button = screen.getByRole("button", { name: "Enregistrer" });
    expect(button).toHaveProperty("disabled", false);

    next();
    act(() => form.requestSubmit());
    expect(store).toHaveBeenCalledTimes(2);
    await act(async () => settle().resolve());
    expect(onFailure).toHaveBeenCalledTimes(1);
  });

  it("gives the task's result, and undefined to a refused start", async () => {
    function Probe({ report }: { report: (results: unknown[]) => void }) {
      const guard = useWriteGuard();
      return (
        <button
          type="button"
          onClick={() => {
            void Promise.all([guard.run(async () => 42), guard.run(async () => 7)]).then(report);
          }}
        >
          Go
        </button>
      );
    }
    const report = vi.fn();
    render(<Probe report={report} />);
    await act(async () => fireEvent.click(screen.getByText("Go")));
    expect(report).toHaveBeenCalledExactlyOnceWith([42, undefined]);
  });
});
