#!/usr/bin/env bash
# Runs every benchmark on the current build and prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
for program in build/bin/*_bench; do
  echo "== $(basename "$program")"
  "$program"
done
xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" \
  npx vitest run --config vitest.bench.config.ts --reporter=verbose --silent=false
