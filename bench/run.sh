#!/usr/bin/env bash
# Runs every benchmark on the current build (ZANVEK_BUILD_DIR, build/ by
# default) and prints its figures: the C++ programs, then the benches in the
# real window on the generated pharmacy (bench/pharmacy.ts), each figure beside
# its raw baseline measured in the same run. The window embeds dist/: build the
# interface before the host.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/node-env.sh
build="${ZANVEK_BUILD_DIR:-build}"
for program in "$build"/bin/*_bench; do
  echo "== $(basename "$program")"
  "$program"
done
ZANVEK_BUILD_DIR="$build" xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" \
  npx vitest run --config vitest.bench.config.ts --reporter=verbose --silent=false
