#!/usr/bin/env bash
# The page's tests: builds the core to WebAssembly (build-web), installs the
# page's npm packages from the lock file, builds the page (folder and single
# file) and runs its tests in headless Chromium, comparing with the native
# tavrel-sim named by the first argument.
set -euo pipefail
sim="$(realpath "$1")"
cd "$(dirname "$0")/.."
scripts/web-core.sh >/dev/null
cd web
npm ci --no-audit --no-fund --prefer-offline >/dev/null
npm run build >/dev/null
TAVREL_SIM="$sim" npx playwright test
