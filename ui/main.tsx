import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { LoadingScreen } from "./shell/controls/LoadingScreen";
import "./shell/styles.css";

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <LoadingScreen />
    </StrictMode>,
  );
}
