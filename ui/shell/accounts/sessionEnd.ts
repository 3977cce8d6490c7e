// The host ended the session behind the frame's back (a restore replaced the
// accounts): the frame forgets its account and shows the login screen.
const listeners = new Set<() => void>();

export function onSessionEnded(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function announceSessionEnded(): void {
  listeners.forEach((listener) => listener());
}
