import { defineConfig } from "vitest/config";

// Interface tests. Those that touch data reach the real host through
// `zanvek_test_host` (see ui/testing/host.ts); the build folder is `build/`
// unless ZANVEK_BUILD_DIR names another.
export default defineConfig({
  test: {
    include: ["ui/**/*.test.ts", "ui/**/*.test.tsx"],
    environment: "node",
    testTimeout: 60_000,
    setupFiles: ["ui/testing/setup.ts"],
  },
});
