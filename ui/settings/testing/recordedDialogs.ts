// Test support: the dialog requests that the pages send, seen on their way to
// the real host's bridge and passed on unchanged.

export interface DialogRequest {
  command: string;
  args: Record<string, unknown>;
}

export interface DialogRecorder {
  requests: DialogRequest[];
  stop(): void;
}

export function recordDialogs(): DialogRecorder {
  const bridge = globalThis.__ZANVEK__;
  if (!bridge) throw new Error("no host bridge to record");
  const requests: DialogRequest[] = [];
  globalThis.__ZANVEK__ = {
    invoke: (command, args = {}) => {
      if (command.startsWith("dialog|")) requests.push({ command, args });
      return bridge.invoke(command, args);
    },
  };
  return {
    requests,
    stop: () => {
      globalThis.__ZANVEK__ = bridge;
    },
  };
}
