#!/usr/bin/env bash
# Installs everything, builds, and runs every test: C++ (CTest), interface
# (Vitest; its time-zone suite reruns the date logic under UTC and
# Indian/Antananarivo), the application's set-up on its own, and end to end in the
# real window (Xvfb). The C++ tests and the end-to-end suite run again on a
# build with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), and
# the few tests that judge time once more with every CPU busy.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-test-deps.sh
. scripts/node-env.sh
./scripts/build.sh --tests
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANVEK_SANITIZE=ON -DZANVEK_TESTS=ON >/dev/null
cmake --build build-asan -j"$(nproc)"

e2e() {
  xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" npx vitest run --config vitest.e2e.config.ts
}

ctest --test-dir build --output-on-failure -j"$(nproc)"

echo "== interface tests"
npx vitest run

echo "== the application's set-up, on a machine whose Node.js is too old"
./scripts/app-setup-test.sh

echo "== end-to-end tests in the real window"
e2e

echo "== the tests that judge time, with every CPU busy"
./scripts/test-under-load.sh

# Every sanitizer report fails the run. Reports land in files: the host runs
# under WebKitWebDriver, which drops its standard error.
reports="$PWD/test-artifacts/sanitizers"
rm -rf "$reports" && mkdir -p "$reports"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"

echo "== C++ tests with the sanitizers (leaks checked: no GTK or WebKit in them)"
ASAN_OPTIONS="detect_leaks=1:log_path=$reports/asan" ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

echo "== end-to-end tests with the sanitizers"
# Leaks are not checked in the window: GTK, fontconfig and WebKit keep
# process-lifetime allocations that LeakSanitizer reports at every exit. The
# host's own objects are the same ones the C++ tests check for leaks above.
# GLib's slice allocator would hide freed GObjects from AddressSanitizer.
G_SLICE=always-malloc ASAN_OPTIONS="detect_leaks=0:log_path=$reports/asan" ZANVEK_BUILD_DIR=build-asan e2e

if compgen -G "$reports/*" >/dev/null; then
  cat "$reports"/*
  echo "sanitizer reports above" >&2
  exit 1
fi
