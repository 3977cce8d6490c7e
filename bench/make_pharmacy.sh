#!/usr/bin/env bash
# Writes FOLDER/zanvek.db: a generated pharmacy (see bench/pharmacy.ts).
# usage: bench/make_pharmacy.sh FOLDER [MEDICINES=20000] [YEARS=3]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 FOLDER [MEDICINES] [YEARS]" >&2; exit 2; }
folder=$(realpath -m "$1")
cd "$(dirname "$0")/.."
. scripts/node-env.sh
ZANVEK_PHARMACY_FOLDER="$folder" ZANVEK_PHARMACY_MEDICINES="${2:-20000}" ZANVEK_PHARMACY_YEARS="${3:-3}" \
  npx vitest run --config vitest.bench.config.ts --silent=false bench/makePharmacy.bench.ts
