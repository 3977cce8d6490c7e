// @vitest-environment happy-dom
// The supply line's medicine picker used from the keyboard alone.
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { boxOfBlisters } from "./testing/fixtures";
import { seenMs } from "../shell/controls/useSeenClick";
import { clickStamped } from "../shell/testing/clicks";
import { MedicinePicker } from "./MedicinePicker";
import { productIndex } from "./productSearch";

const entries = productIndex([
  boxOfBlisters({ id: 1, name: "Amoxicilline 500 mg", code: "AMX", generic_name: "amoxicilline" }),
  boxOfBlisters({ id: 2, name: "Paracétamol 500 mg", code: "PARA" }),
  boxOfBlisters({ id: 3, name: "Paracétamol sirop", code: "PARA-S" }),
]);

function Picker() {
  const [value, setValue] = useState("");
  return (
    <form>
      <MedicinePicker label="Médicament" entries={entries} value={value} onChange={setValue} />
      <output>{value}</output>
    </form>
  );
}

afterEach(cleanup);

describe("MedicinePicker", () => {
  it("narrows as the person types, moves with the arrows and takes the medicine with Enter", async () => {
    render(<Picker />);
    const input = screen.getByRole("combobox", { name: /^Médicament/ });
    if (!(input instanceof HTMLInputElement)) throw new Error("no input");
    expect(input.validationMessage).toBe("Médicament : choisissez un médicament dans la liste");
    fireEvent.change(input, { target: { value: "para" } });
    // The list follows the typing when there is time.
    await waitFor(() =>
      expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual([
        "Paracétamol 500 mg — 1 Boîte",
        "Paracétamol sirop — 1 Boîte",
      ]),
    );
    fireEvent.keyDown(input, { key: "ArrowDown" });
    expect(screen.getByRole("option", { selected: true }).textContent).toBe("Paracétamol sirop — 1 Boîte");
    fireEvent.keyDown(input, { key: "Enter" });
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("3");
    expect(input.value).toBe("Paracétamol sirop — 1 Boîte");
    expect(input.validationMessage).toBe("");
  });

  it("closes on Escape and keeps the chosen medicine; an emptied field gives the choice up", async () => {
    render(<Picker />);
    const input = screen.getByRole("combobox", { name: /^Médicament/ });
    if (!(input instanceof HTMLInputElement)) throw new Error("no input");
    const keyArrived = performance.now();
    fireEvent.change(input, { target: { value: "amx" } });
    const option = await screen.findByRole("option", { name: /^Amoxicilline/ });
    // A click that came as the typing was putting the option there takes
    // nothing, and says so; once the option was seen, a click takes it.
    clickStamped(option, keyArrived);
    expect(document.querySelector("output")?.textContent).toBe("");
    expect(within(option).getByRole("status").textContent).toBe("Cliquez de nouveau");
    await new Promise((wait) => setTimeout(wait, seenMs + 50));
    fireEvent.click(option);
    expect(screen.getByRole("status").textContent).toBe("1");
    fireEvent.change(input, { target: { value: "zzz" } });
    expect(await screen.findByText("Aucun médicament trouvé.")).toBeTruthy();
    fireEvent.keyDown(input, { key: "Escape" });
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(input.value).toBe("Amoxicilline 500 mg — 1 Boîte");
    fireEvent.change(input, { target: { value: "" } });
    fireEvent.blur(input);
    expect(screen.getByRole("status").textContent).toBe("");
    expect(await screen.findByText("Médicament : choisissez un médicament dans la liste")).toBeTruthy();
  });
});
