// Laid over an item whose click was not taken, as the list had just changed
// under the pointer: the person sees it and clicks again.
export function ClickAgain() {
  return (
    <span className="click-again" role="status">
      Cliquez de nouveau
    </span>
  );
}
