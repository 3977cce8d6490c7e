#!/usr/bin/env bash
# Installs what the application needs, builds it, and starts ZANVEK OFFLINE.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/bin/zanvek_offline
