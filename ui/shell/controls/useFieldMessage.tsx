import { useId, useLayoutEffect, useRef, useState } from "react";

// A field's rule breach (empty when none) set as its input's custom validity,
// so the browser itself refuses to submit the form while it stands. The
// message shows beside the field once the field is left or the submit is
// refused, and hides while the person types again; a breach said `atOnce`
// (a quantity beyond what can be sold) shows as soon as it is typed.
export function useFieldMessage(message: string, atOnce = false) {
  const input = useRef<HTMLInputElement>(null);
  const [judged, setJudged] = useState(false);
  const messageId = useId();
  const showing = (judged || atOnce) && message !== "";

  useLayoutEffect(() => {
    input.current?.setCustomValidity(message);
  }, [message]);

  return {
    // Spread on the input.
    inputProps: {
      ref: input,
      "aria-invalid": showing,
      "aria-describedby": showing ? messageId : undefined,
      onInvalid: () => setJudged(true),
    },
    typing: () => setJudged(false),
    left: () => setJudged(true),
    note: showing ? (
      <small id={messageId} className="field-error" role="alert">
        {message}
      </small>
    ) : null,
  };
}
