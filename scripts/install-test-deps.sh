#!/usr/bin/env bash
# Installs, on top of what the application needs (scripts/install-deps.sh),
# what its tests need on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
. scripts/debian-packages.sh

install_missing_packages \
  libgtest-dev python3 sqlite3 poppler-utils git \
  xvfb xauth webkit2gtk-driver xdotool x11-utils \
  tesseract-ocr tesseract-ocr-fra

. scripts/node-env.sh
npm ci --no-audit --no-fund
