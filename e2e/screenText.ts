// What the screen shows, read back by OCR: for the moments a test has no
// WebDriver session left (WebKit ends the automation session when the page
// process under automation dies).
import { execFileSync } from "node:child_process";

export function screenText(): string {
  const shot = execFileSync("import", ["-window", "root", "-resize", "200%", "png:-"], { maxBuffer: 64 << 20 });
  return execFileSync("tesseract", ["-", "-", "-l", "fra"], { input: shot, encoding: "utf8", stdio: ["pipe", "pipe", "ignore"] })
    .replace(/\s+/g, " ");
}
