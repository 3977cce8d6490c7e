#!/usr/bin/env bash
# Installs everything, builds, and runs every test: C++ (CTest), interface
# (Vitest; its time-zone suite reruns the date logic under UTC and
# Indian/Antananarivo) and end to end in the real window (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh

ctest --test-dir build --output-on-failure -j"$(nproc)"

echo "== interface tests"
npx vitest run

echo "== end-to-end tests in the real window"
xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" npx vitest run --config vitest.e2e.config.ts
