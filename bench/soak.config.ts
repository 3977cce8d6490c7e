import { defineConfig } from "vitest/config";

// The soak and stress run of the real window (bench/soak.sh); not part of CI.
export default defineConfig({
  test: {
    include: ["bench/soak.run.ts"],
    environment: "node",
    testTimeout: 24 * 3_600_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
