import { defineConfig } from "vitest/config";

// Benchmarks written in TypeScript: they print figures and assert nothing.
export default defineConfig({
  test: {
    include: ["bench/**/*.bench.ts"],
    environment: "node",
    testTimeout: 600_000,
    fileParallelism: false,
  },
});
