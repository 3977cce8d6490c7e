// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { DateField, dateFieldText, monthFieldText, readDateField, readTypedDate, readTypedMonth, type TypedDate } from "./DateField";

afterEach(cleanup);

const unreadable: TypedDate = { state: "unreadable" };

describe("readTypedDate", () => {
  it.each<[string, TypedDate]>([
    ["31122027", { state: "date", iso: "2027-12-31" }],
    ["31/12/2027", { state: "date", iso: "2027-12-31" }],
    ["31-12-2027", { state: "date", iso: "2027-12-31" }],
    ["31.12.2027", { state: "date", iso: "2027-12-31" }],
    [" 31 12 2027 ", { state: "date", iso: "2027-12-31" }],
    ["1/2/2027", { state: "date", iso: "2027-02-01" }],
    ["2027-12-31", { state: "date", iso: "2027-12-31" }],
    ["29022028", { state: "date", iso: "2028-02-29" }],
    ["", { state: "empty" }],
    ["   ", { state: "empty" }],
    ["29022027", unreadable],
    ["31042027", unreadable],
    ["32/12/2027", unreadable],
    ["31/13/2027", unreadable],
    ["00/12/2027", unreadable],
    ["311227", unreadable],
    ["3112202", unreadable],
    ["311220277", unreadable],
    ["31/12/27", unreadable],
    ["31/12-2027x", unreadable],
    ["12/2027", unreadable],
    ["31/12/0027", unreadable],
    ["demain", unreadable],
  ])("%j gives %j", (text, expected) => {
    expect(readTypedDate(text)).toEqual(expected);
  });
});

describe("readTypedMonth", () => {
  it.each<[string, TypedDate]>([
    ["032026", { state: "date", iso: "2026-03" }],
    ["03/2026", { state: "date", iso: "2026-03" }],
    ["3-2026", { state: "date", iso: "2026-03" }],
    ["2026-03", { state: "date", iso: "2026-03" }],
    ["", { state: "empty" }],
    ["132026", unreadable],
    ["00/2026", unreadable],
    ["03/26", unreadable],
    ["31/03/2026", unreadable],
  ])("%j gives %j", (text, expected) => {
    expect(readTypedMonth(text)).toEqual(expected);
  });

  it("shows a stored month month first and names the field in its refusal", () => {
    expect(monthFieldText("2026-03")).toBe("03/2026");
    expect(readDateField("Période", "13/2026", true, true)).toEqual({
      ok: false,
      message: "Période : mois illisible (ex. 03/2026 ou 032026)",
    });
    expect(readDateField("Période", "032026", true, true)).toEqual({ ok: true, value: "2026-03" });
  });
});

describe("readDateField and dateFieldText", () => {
  it("names the field in its refusal and shows a stored date day first", () => {
    expect(readDateField("Péremption", "31/02/2027")).toEqual({
      ok: false,
      message: "Péremption : date illisible (ex. 31/12/2027 ou 31122027)",
    });
    expect(readDateField("Date", "", true)).toEqual({ ok: false, message: "Date : valeur obligatoire" });
    expect(readDateField("Date", "")).toEqual({ ok: true, value: null });
    expect(dateFieldText("2027-12-31")).toBe("31/12/2027");
    expect(dateFieldText("")).toBe("");
    expect(dateFieldText("N/A")).toBe("N/A");
  });
});

function Form({ start, required = false }: { start: string; required?: boolean }) {
  const [date, setDate] = useState(start);
  return (
    <form onSubmit={(event) => event.preventDefault()}>
      <DateField label="Péremption" value={date} onChange={setDate} required={required} />
      <output>{date}</output>
    </form>
  );
}

function renderForm(start: string, required = false) {
  const { container } = render(<Form start={start} required={required} />);
  return {
    input: container.querySelector("input")!,
    form: container.querySelector("form")!,
    stored: () => container.querySelector("output")!.textContent,
  };
}

describe("DateField", () => {
  it.each([
    ["an empty field", ""],
    ["a filled field", "2026-12-27"],
  ])("takes 31122027 typed into %s as 31/12/2027", (_, start) => {
    const { input, stored, form } = renderForm(start);
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: "31122027" } });
    expect(stored()).toBe("2027-12-31");
    expect(form.checkValidity()).toBe(true);
    fireEvent.blur(input);
    expect(input.value).toBe("31/12/2027");
  });

  it("refuses beside itself what is no date and stores nothing of it", () => {
    const { input, stored, form } = renderForm("2026-12-27");
    expect(input.value).toBe("27/12/2026");
    fireEvent.change(input, { target: { value: "31/02/2027" } });
    fireEvent.blur(input);
    expect(screen.getByRole("alert").textContent).toBe("Péremption : date illisible (ex. 31/12/2027 ou 31122027)");
    expect(form.checkValidity()).toBe(false);
    expect(stored()).toBe("2026-12-27");
    expect(input.value).toBe("31/02/2027");
    fireEvent.change(input, { target: { value: "28/02/2027" } });
    expect(screen.queryByRole("alert")).toBeNull();
    expect(stored()).toBe("2027-02-28");
  });

  it("empties a field that may stay empty, and refuses to empty a required one", () => {
    const optional = renderForm("2026-12-27");
    fireEvent.change(optional.input, { target: { value: "" } });
    expect(optional.stored()).toBe("");
    expect(optional.form.checkValidity()).toBe(true);
    cleanup();
    const required = renderForm("2026-12-27", true);
    fireEvent.change(required.input, { target: { value: "" } });
    fireEvent.blur(required.input);
    expect(required.stored()).toBe("2026-12-27");
    expect(required.form.checkValidity()).toBe(false);
    expect(screen.getByRole("alert").textContent).toBe("Péremption : valeur obligatoire");
  });

  it("keeps a stored text that is no date saveable until it is typed over", () => {
    const { input, form } = renderForm("12/2027");
    expect(input.value).toBe("12/2027");
    expect(form.checkValidity()).toBe(true);
  });
});
