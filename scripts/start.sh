#!/usr/bin/env bash
# Installs everything, builds, and starts ZANVEK OFFLINE.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/bin/zanvek_offline
