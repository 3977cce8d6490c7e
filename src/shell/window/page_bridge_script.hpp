#pragma once

namespace zanvek {

// Defines `window.__ZANVEK__` before the page's own scripts run. Every answer
// comes back as one JSON text {"ok":…,"value"|"error":…} parsed here, so a
// result is never read as script and a refusal always rejects with a plain string.
inline constexpr const char* kPageBridgeScript = R"JS((() => {
  if (window.__ZANVEK__) return;
  const handler = window.webkit.messageHandlers.zanvek;
  const listeners = new Map();
  const byteString = (array) => {
    const parts = [];
    for (let at = 0; at < array.length; at += 0x8000) parts.push(String.fromCharCode.apply(null, array.subarray(at, at + 0x8000)));
    return parts.join("");
  };
  const bridge = {
    invoke(command, args) {
      // Byte arguments travel beside the JSON text, one byte per character:
      // as base64 inside the text they cost both processes several times
      // their size.
      let plain = args === undefined ? {} : args;
      const bytes = {};
      let hasBytes = false;
      if (typeof plain === "object" && plain !== null && !Array.isArray(plain)) {
        plain = { ...plain };
        for (const [key, value] of Object.entries(plain)) {
          if (!(value instanceof Uint8Array)) continue;
          bytes[key] = byteString(value);
          delete plain[key];
          hasBytes = true;
        }
      }
      let message;
      try {
        message = JSON.stringify({ command: String(command), args: plain });
      } catch (error) {
        return Promise.reject(String(error));
      }
      return handler.postMessage(hasBytes ? { message, bytes } : message).then((text) => {
        const answer = JSON.parse(text);
        if (answer.ok) return answer.value;
        throw answer.error;
      });
    },
    on(event, callback) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      set.add(callback);
      return () => set.delete(callback);
    },
    dispatch(event, payload) {
      for (const callback of [...(listeners.get(event) ?? [])]) {
        try {
          callback(payload);
        } catch (error) {
          console.error(error);
        }
      }
    },
  };
  Object.defineProperty(window, "__ZANVEK__", { value: Object.freeze(bridge) });
})();)JS";

}  // namespace zanvek
