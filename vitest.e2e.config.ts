import { defineConfig } from "vitest/config";

// End-to-end tests: the real executable in its real window under Xvfb, driven
// by WebKitWebDriver. One file at a time: they share the X display.
export default defineConfig({
  test: {
    include: ["e2e/**/*.test.ts"],
    environment: "node",
    testTimeout: 90_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
