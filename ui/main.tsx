import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./shell/App";
import { settingsWithin } from "./shell/startup";
import "./shell/styles.css";

const root = document.getElementById("root");
if (root) {
  void settingsWithin(300).then((opened) =>
    createRoot(root).render(
      <StrictMode>
        <App opened={opened} />
      </StrictMode>,
    ),
  );
}
