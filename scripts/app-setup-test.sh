#!/usr/bin/env bash
# The application's set-up (scripts/install-deps.sh) on a machine whose own
# Node.js is older than the build needs, as Debian 12's (18) is: a copy of the
# project is set up with a `node` first on PATH that reports 18, and must build
# its interface on the Node.js the set-up brought, with no test package, and
# configure its host without GoogleTest. A machine's own recent Node.js is then
# still the one used.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/project" "$work/old-node"
tar -C "$root" --exclude=./.git --exclude=./node_modules --exclude=./.tools --exclude=./dist --exclude=./build \
  --exclude='./build-*' --exclude=./test-artifacts -cf - . | tar -C "$work/project" -xf -

# An old Node.js: it says 18 and otherwise runs as the machine's own.
machine_node="$(command -v node)"
cat >"$work/old-node/node" <<SCRIPT
#!/bin/sh
case "\$1" in --version|-v) echo v18.19.0; exit 0 ;; esac
exec "$machine_node" "\$@"
SCRIPT
chmod +x "$work/old-node/node"
old_path="$work/old-node:$PATH"
fail() { echo "application set-up: $*" >&2; exit 1; }

cd "$work/project"
PATH="$old_path" ./scripts/install-deps.sh
[ -x .tools/node/bin/node ] || fail "no Node.js was brought into .tools/node"
[ ! -e node_modules/vitest ] || fail "the set-up installed the test packages"

# shellcheck disable=SC2016
used="$(PATH="$old_path" bash -c '. scripts/node-env.sh; command -v node; node --version')"
[ "$(sed -n 1p <<<"$used")" = "$PWD/.tools/node/bin/node" ] || fail "the set-up runs $(sed -n 1p <<<"$used")"
[[ "$(sed -n 2p <<<"$used")" =~ ^v(2[1-9]|[3-9][0-9]|20\.(19|[2-9][0-9]))\. ]] || fail "the set-up's node reports $(sed -n 2p <<<"$used")"

PATH="$old_path" bash -c '. scripts/node-env.sh; npm run build' >/dev/null
[ -s dist/index.html ] || fail "the build wrote no dist/index.html"
cmake -S . -B build --no-warn-unused-cli -DZANVEK_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null ||
  fail "the host's build needs a test package"

# shellcheck disable=SC2016
kept="$(bash -c '. scripts/node-env.sh; command -v node')"
[ "$kept" = "$machine_node" ] || fail "the machine's own Node.js gave way to $kept"
echo "application set-up: built with $(sed -n 2p <<<"$used") from .tools/node"
