import { defineConfig } from "vite";

export default defineConfig({
  root: "ui",
  base: "/",
  server: { port: 1420, strictPort: true },
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    // The host embeds every output file; one bundle keeps the start fast offline.
    chunkSizeWarningLimit: 4096,
  },
});
