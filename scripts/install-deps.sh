#!/usr/bin/env bash
# Installs everything ZANVEK OFFLINE needs to build, run and test on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config git ca-certificates curl
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev libbrotli-dev nlohmann-json3-dev libasio-dev
  libcurl4-openssl-dev libpcre2-dev libpoppler-cpp-dev
  libssl-dev libgtest-dev googletest
  nodejs npm
  xvfb xauth webkit2gtk-driver xdotool x11-utils tesseract-ocr tesseract-ocr-fra
  python3 openssl poppler-utils sqlite3 imagemagick locales
  # The interface's second face, Arial, as Debian has it: its metric twin
  # Liberation Sans. Without it every text style also looks up two faces more.
  fonts-liberation2
  # Remakes the import test files (ui/catalogue/fixtures/make.sh).
  libreoffice-calc-nogui
)

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# A machine that already has Node.js from elsewhere keeps it.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
read -r -a missing <<<"${missing[*]}"
if [ ${#missing[@]} -gt 0 ]; then
  sudo_if_needed apt-get update -qq
  DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The web view's processes run in French (dates read day/month/year, its own
# messages in French); Debian generates no locale but the one it was set up with.
if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
  sudo_if_needed sh -c "grep -qx 'fr_FR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'fr_FR.UTF-8 UTF-8' >> /etc/locale.gen"
  sudo_if_needed locale-gen
fi

# Vite and Vitest need Node.js 20.19 or later; Debian 12's own nodejs is 18.
if ! node -e 'const [a, b] = process.versions.node.split(".").map(Number); process.exit(a > 20 || (a === 20 && b >= 19) ? 0 : 1)'; then
  echo "Node.js $(node --version) is too old: the interface's build needs Node.js 20.19 or later." >&2
  exit 1
fi

npm ci --no-audit --no-fund
