import { defineConfig } from "vite";

export default defineConfig({
  root: "ui",
  base: "/",
  server: { port: 1420, strictPort: true },
  // The document worker loads the PDF library as a chunk of its own, which a
  // classic worker script cannot do.
  worker: { format: "es" },
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    // The host embeds every output file, the chunks that load on first use
    // (PDF, spreadsheet and Word libraries) as much as the start-up bundle.
    chunkSizeWarningLimit: 4096,
    rollupOptions: {
      // lucide-react marks its modules "use client" for server frameworks;
      // a client-only bundle has nothing to keep of it.
      onwarn(warning, warn) {
        if (warning.code !== "MODULE_LEVEL_DIRECTIVE") warn(warning);
      },
    },
  },
});
