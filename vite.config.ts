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
    rollupOptions: {
      // lucide-react marks its modules "use client" for server frameworks;
      // a client-only bundle has nothing to keep of it.
      onwarn(warning, warn) {
        if (warning.code !== "MODULE_LEVEL_DIRECTIVE") warn(warning);
      },
    },
  },
});
