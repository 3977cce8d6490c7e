import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./shell/App";
import { settingsWithin } from "./shell/startup";
import "./shell/styles.css";

const opened = await settingsWithin(300);

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App opened={opened} />
    </StrictMode>,
  );
}
