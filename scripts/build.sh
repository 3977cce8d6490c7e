#!/usr/bin/env bash
# Builds the interface into dist/ and the host (which embeds dist/) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/node-env.sh
npm run build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
