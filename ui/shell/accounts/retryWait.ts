// The wait the host imposes after repeated wrong attempts, counted down on screen.
import { useEffect, useState } from "react";
import { RefusedAttempt } from "./login";

export function retryText(seconds: number): string {
  return `Réessayez dans ${seconds} s`;
}

export interface RetryWait {
  secondsLeft: number;
  // Starts the count-down when `failure` asks for a wait.
  follow(failure: unknown): void;
}

export function useRetryWait(): RetryWait {
  const [secondsLeft, setSecondsLeft] = useState(0);
  useEffect(() => {
    if (secondsLeft <= 0) return undefined;
    const timer = setTimeout(() => setSecondsLeft((left) => left - 1), 1000);
    return () => clearTimeout(timer);
  }, [secondsLeft]);
  return {
    secondsLeft,
    follow: (failure) => {
      if (failure instanceof RefusedAttempt && failure.waitSeconds > 0) setSecondsLeft(failure.waitSeconds);
    },
  };
}

// The form's message followed by the wait, while there is one.
export function messageWithWait(message: string, secondsLeft: number): string {
  if (secondsLeft <= 0) return message;
  return [message, retryText(secondsLeft)].filter((part) => part !== "").join(" ");
}
