#!/usr/bin/env bash
# A day's work in the real window under Xvfb, with no session bus and GLib's
# own checks fatal: sales whose receipts go through the GTK save dialog, and
# with --mixed also cancelled dialogs, backups and close questions. Prints
# sales, dialogs, crashes and the memory of the host and of the page process.
#   bench/soak.sh [--mixed] [--sales N] [--build DIR]
# Default: 2,000 sales on build/. Not part of CI (it runs for hours).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/node-env.sh
sales=2000 build=build mixed=0
while [ $# -gt 0 ]; do
  case "$1" in
    --mixed) mixed=1 ;;
    --sales) sales="$2"; shift ;;
    --build) build="$2"; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
# On a sanitizer build, reports land in test-artifacts/soak-sanitizers (the
# driver drops the host's standard error); leaks are not checked in the window
# (GTK and WebKit keep process-lifetime allocations). GLib's slice allocator
# would hide freed objects from AddressSanitizer.
reports="$PWD/test-artifacts/soak-sanitizers"
mkdir -p "$reports"
env -u DBUS_SESSION_BUS_ADDRESS \
  G_DEBUG=fatal-criticals G_SLICE=always-malloc \
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:log_path=$reports/asan}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan}" \
  ZANVEK_BUILD_DIR="$build" SOAK_SALES="$sales" SOAK_MIXED="$mixed" \
  xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" \
  npx vitest run --config bench/soak.config.ts --reporter=verbose --silent=false
