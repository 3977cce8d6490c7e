// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { NumberField, readNumberField, type NumberFieldReading, type NumberRules } from "./NumberField";

afterEach(cleanup);

describe("readNumberField", () => {
  it.each<[string, NumberRules, NumberFieldReading]>([
    ["5 000", {}, { ok: true, value: 5000 }],
    ["12,5", { min: 0 }, { ok: true, value: 12.5 }],
    ["", { min: 1 }, { ok: true, value: null }],
    ["  ", { required: true }, { ok: false, message: "Montant : valeur obligatoire" }],
    ["abc", {}, { ok: false, message: "Montant : nombre illisible (ex. 5 000 ou 12,5)" }],
    ["20 000abc", {}, { ok: false, message: "Montant : nombre illisible (ex. 5 000 ou 12,5)" }],
    ["-5", { min: -10 }, { ok: false, message: "Montant : nombre illisible (ex. 5 000 ou 12,5)" }],
    ["-5", { allowNegative: true, min: -10 }, { ok: true, value: -5 }],
    ["0", { min: 1 }, { ok: false, message: "Montant : au moins 1" }],
    ["0,25", { min: 0.5 }, { ok: false, message: "Montant : au moins 0,5" }],
    ["150", { max: 100 }, { ok: false, message: "Montant : au plus 100" }],
    ["100 001", { max: 100000 }, { ok: false, message: "Montant : au plus 100\u202f000" }],
    ["2,5", { step: 1 }, { ok: false, message: "Montant : nombre entier attendu" }],
    ["3", { step: 1 }, { ok: true, value: 3 }],
    ["0,07", { step: 0.01 }, { ok: true, value: 0.07 }],
    ["1 000,50", { min: 0.5, step: 0.01 }, { ok: true, value: 1000.5 }],
    ["0,505", { step: 0.01 }, { ok: false, message: "Montant : au plus 2 décimales" }],
    ["0,55", { step: 0.1 }, { ok: false, message: "Montant : au plus 1 décimale" }],
    ["1,00001", { step: 0.0001 }, { ok: false, message: "Montant : au plus 4 décimales" }],
    ["7", { step: 5 }, { ok: false, message: "Montant : multiple de 5 attendu" }],
    // Money as the app prints it; the same text in a quantity is refused.
    ["3.900", { amount: true, step: 1 }, { ok: true, value: 3900 }],
    ["3.900", { step: 0.01 }, { ok: false, message: "Montant : nombre illisible (ex. 5 000 ou 12,5)" }],
    ["1.250,50", { amount: true, step: 0.01 }, { ok: true, value: 1250.5 }],
    ["12.5", { amount: true, step: 0.01 }, { ok: true, value: 12.5 }],
    ["12.5", { amount: true, step: 1 }, { ok: false, message: "Montant : nombre entier attendu" }],
    ["12,0001", { amount: true, step: 1 }, { ok: false, message: "Montant : nombre entier attendu" }],
    ["0,505", { amount: true, step: 0.01 }, { ok: false, message: "Montant : au plus 2 décimales" }],
    ["0,505", { amount: true }, { ok: false, message: "Montant : au plus 2 décimales" }],
    ["1.000", { amount: true, max: 500 }, { ok: false, message: "Montant : au plus 500" }],
    ["-1.000", { amount: true, allowNegative: true, min: 0 }, { ok: false, message: "Montant : au moins 0" }],
  ])("%j with %j gives %j", (text, rules, expected) => {
    expect(readNumberField("Montant", text, rules)).toEqual(expected);
  });
});

function Form({ onSubmit, rules }: { onSubmit: (value: number | null) => void; rules: NumberRules }) {
  const [text, setText] = useState("");
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        const reading = readNumberField("Montant reçu", text, rules);
        if (reading.ok) onSubmit(reading.value);
      }}
    >
      <NumberField label="Montant reçu" value={text} onChange={setText} hint="En Ariary" {...rules} />
      <button type="submit">Encaisser</button>
    </form>
  );
}

function renderForm(rules: NumberRules = { min: 1 }) {
  const onSubmit = vi.fn();
  const { container } = render(<Form onSubmit={onSubmit} rules={rules} />);
  const input = container.querySelector("input")!;
  const form = container.querySelector("form")!;
  return { onSubmit, input, form };
}

describe("NumberField", () => {
  it("keeps the text as typed, in a text input for decimals", () => {
    const { input } = renderForm();
    expect(input.type).toBe("text");
    expect(input.inputMode).toBe("decimal");
    for (const typed of ["5", "5 ", "5 0", "5 00", "5 000", "5 000,", ",5", "0,"]) {
      fireEvent.change(input, { target: { value: typed } });
      expect(input.value).toBe(typed);
      expect(screen.queryByRole("alert")).toBeNull();
    }
  });

  it.each([
    ["a button press", (form: HTMLFormElement) => fireEvent.click(form.querySelector("button")!)],
    ["requestSubmit", (form: HTMLFormElement) => act(() => form.requestSubmit())],
  ])("blocks the submit by %s while the text is wrong, and names the field", (_, submit) => {
    const { onSubmit, input, form } = renderForm();
    fireEvent.change(input, { target: { value: "abc" } });
    submit(form);
    expect(onSubmit).not.toHaveBeenCalled();
    expect(screen.getByRole("alert").textContent).toBe("Montant reçu : nombre illisible (ex. 5 000 ou 12,5)");
    expect(input.getAttribute("aria-invalid")).toBe("true");
    expect(input.getAttribute("aria-describedby")).toBe(screen.getByRole("alert").id);
    expect(input.validationMessage).toBe("Montant reçu : nombre illisible (ex. 5 000 ou 12,5)");

    fireEvent.change(input, { target: { value: "0" } });
    expect(screen.queryByRole("alert")).toBeNull();
    submit(form);
    expect(onSubmit).not.toHaveBeenCalled();
    expect(screen.getByRole("alert").textContent).toBe("Montant reçu : au moins 1");

    fireEvent.change(input, { target: { value: "5\u00a0000" } });
    submit(form);
    expect(onSubmit).toHaveBeenCalledExactlyOnceWith(5000);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(input.getAttribute("aria-invalid")).toBe("false");
  });

  it("judges on leaving the field, and an empty optional field submits as null", () => {
    const { onSubmit, input, form } = renderForm();
    fireEvent.change(input, { target: { value: "4000abc" } });
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.blur(input);
    expect(screen.getByRole("alert").textContent).toBe("Montant reçu : nombre illisible (ex. 5 000 ou 12,5)");
    expect(input.value).toBe("4000abc");
    fireEvent.change(input, { target: { value: "" } });
    fireEvent.blur(input);
    expect(screen.queryByRole("alert")).toBeNull();
    act(() => form.requestSubmit());
    expect(onSubmit).toHaveBeenCalledExactlyOnceWith(null);
  });

  it("shows a required mark and its hint, and refuses an empty required field", () => {
    const { onSubmit, input, form } = renderForm({ required: true, step: 1 });
    expect(form.querySelector(".field > span")?.innerHTML).toBe("Montant reçu<b> *</b>");
    expect(form.querySelector(".field > small:last-child")?.textContent).toBe("En Ariary");
    expect(input.required).toBe(false);
    act(() => form.requestSubmit());
    expect(onSubmit).not.toHaveBeenCalled();
    expect(screen.getByRole("alert").textContent).toBe("Montant reçu : valeur obligatoire");
    fireEvent.change(input, { target: { value: "2,5" } });
    fireEvent.blur(input);
    expect(screen.getByRole("alert").textContent).toBe("Montant reçu : nombre entier attendu");
  });

  it("keeps a loaded number left alone as it is, and judges it once typed over", () => {
    const onSubmit = vi.fn();
    function Price() {
      const [value, setValue] = useState<string | number>(6840.5);
      return (
        <form
          onSubmit={(event) => {
            event.preventDefault();
            onSubmit(value);
          }}
        >
          <NumberField label="Prix d'achat" value={value} onChange={setValue} min={0} step={1} required />
        </form>
      );
    }
    const { container } = render(<Price />);
    const input = container.querySelector("input")!;
    const form = container.querySelector("form")!;
    expect(input.value).toBe("6840,5");
    fireEvent.blur(input);
    expect(screen.queryByRole("alert")).toBeNull();
    act(() => form.requestSubmit());
    expect(onSubmit).toHaveBeenLastCalledWith(6840.5);

    fireEvent.change(input, { target: { value: "6 840,50" } });
    fireEvent.blur(input);
    expect(screen.getByRole("alert").textContent).toBe("Prix d'achat : nombre entier attendu");
    act(() => form.requestSubmit());
    expect(onSubmit).toHaveBeenCalledTimes(1);
    fireEvent.change(input, { target: { value: "6 841" } });
    act(() => form.requestSubmit());
    expect(onSubmit).toHaveBeenLastCalledWith("6 841");
  });

  it("says a bound the page judges as soon as it is typed, and blocks the submit while it stands", () => {
    const onSubmit = vi.fn();
    function Quantity() {
      const [text, setText] = useState("1");
      const over = Number(text) > 12 ? "Stock disponible : 12 Flacon" : null;
      return (
        <form
          onSubmit={(event) => {
            event.preventDefault();
            onSubmit(text);
          }}
        >
          <NumberField label="Quantité" value={text} onChange={setText} outOfBounds={over} />
        </form>
      );
    }
    const { container } = render(<Quantity />);
    const input = container.querySelector("input")!;
    fireEvent.change(input, { target: { value: "13" } });
    expect(screen.getByRole("alert").textContent).toBe("Stock disponible : 12 Flacon");
    expect(input.getAttribute("aria-invalid")).toBe("true");
    act(() => container.querySelector("form")!.requestSubmit());
    expect(onSubmit).not.toHaveBeenCalled();
    fireEvent.blur(input);
    expect(input.value).toBe("13");
    fireEvent.change(input, { target: { value: "12" } });
    expect(screen.queryByRole("alert")).toBeNull();
    act(() => container.querySelector("form")!.requestSubmit());
    expect(onSubmit).toHaveBeenCalledExactlyOnceWith("12");
  });
});
