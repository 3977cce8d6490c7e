import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./shell/App";
import { openInterfaceDatabase } from "./shell/startup";
import "./shell/styles.css";

// The opening's round trips start now, while React draws the first screen;
// the application takes the same opening over and reports its failure.
openInterfaceDatabase().catch(() => undefined);

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
