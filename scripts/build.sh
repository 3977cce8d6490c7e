#!/usr/bin/env bash
# Builds the interface into dist/ and the application (which embeds dist/)
# into build/. With --tests, also the C++ tests, the test host and the
# benchmarks, and the type check of every test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/node-env.sh
tests=OFF
if [ "${1:-}" = --tests ]; then
  tests=ON
  npm run typecheck
fi
npm run build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANVEK_TESTS="$tests" >/dev/null
cmake --build build -j"$(nproc)"
