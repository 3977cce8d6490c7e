// Clicks on lists that change under the pointer, judged on the page's clock.
import { createEvent, fireEvent } from "@testing-library/react";

// A click whose event says it arrived at `at` on the page's clock, as a real
// one says when the page handles it after it arrived.
export function clickStamped(element: Element, at: number): void {
  const event = createEvent.click(element);
  Object.defineProperty(event, "timeStamp", { value: at });
  fireEvent(element, event);
}

// Once the page's clock has reached `at`: later on a busy machine, never sooner.
export async function clockReaches(at: number): Promise<void> {
  while (performance.now() < at) await new Promise((wait) => setTimeout(wait, at - performance.now()));
}
