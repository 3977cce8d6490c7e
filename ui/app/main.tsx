import { firstSettings } from "./firstSettings";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./App";
import "../shell/styles.css";

const root = document.getElementById("root");
if (root) {
  void firstSettings.then((opened) =>
    createRoot(root).render(
      <StrictMode>
        <App opened={opened} />
      </StrictMode>,
    ),
  );
}
