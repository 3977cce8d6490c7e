// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { readRequiredText, TextField } from "./TextField";

afterEach(cleanup);

describe("readRequiredText", () => {
  it.each([
    ["  MED-9 ", { ok: true, value: "MED-9" }],
    ["   ", { ok: false, message: "Code produit : valeur obligatoire" }],
    ["", { ok: false, message: "Code produit : valeur obligatoire" }],
  ])("%j gives %j", (text, expected) => {
    expect(readRequiredText("Code produit", text)).toEqual(expected);
  });
});

function Form({ onSubmit }: { onSubmit: () => void }) {
  const [text, setText] = useState("");
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit();
      }}
    >
      <TextField label="Nom commercial" value={text} onChange={setText} />
      <button type="submit">Enregistrer</button>
    </form>
  );
}

describe("TextField", () => {
  it("refuses spaces alone with its message beside the field, and lets a name through", () => {
    const onSubmit = vi.fn();
    const { container } = render(<Form onSubmit={onSubmit} />);
    const input = container.querySelector("input")!;
    const form = container.querySelector("form")!;
    fireEvent.change(input, { target: { value: "   " } });
    expect(form.checkValidity()).toBe(false);
    fireEvent.blur(input);
    expect(screen.getByRole("alert").textContent).toBe("Nom commercial : valeur obligatoire");
    expect(input.getAttribute("aria-invalid")).toBe("true");
    fireEvent.change(input, { target: { value: " Doliprane " } });
    expect(screen.queryByRole("alert")).toBeNull();
    expect(form.checkValidity()).toBe(true);
  });
});
