#!/usr/bin/env bash
# Runs once, with every CPU kept busy, the tests that judge time: the clicks
# at the counter (in the page and in the real window), the wait after wrong
# passwords and the first start. A developer's machine running other work is
# where they must hold too. Needs the builds of build/ and dist/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/node-env.sh

burners=()
stop_burners() {
  if ((${#burners[@]})); then kill "${burners[@]}" 2>/dev/null || true; fi
}
trap stop_burners EXIT
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  burners+=("$!")
done

npx vitest run ui/shell/controls/useSeenClick.test.ts ui/sales/MedicinePicker.test.tsx \
  ui/shell/accounts/throttle.test.ts ui/app/App.test.tsx
npx vitest run ui/sales/SalesPage.test.tsx ui/shell/accounts/screens.test.tsx \
  -t "seen under the pointer|wait after the third wrong password"
xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" \
  npx vitest run --config vitest.e2e.config.ts e2e/counterPointer.test.ts
