#!/usr/bin/env bash
# The page's tests: installs the page's npm packages from the lock file, builds
# the page (folder and single file) on the wasm module in CORE_DIR and runs its
# tests in headless Chromium, comparing with the native tavrel-sim given.
# Usage: scripts/web-test.sh PATH/TO/tavrel-sim CORE_DIR (e.g. build/web-build/web)
set -euo pipefail
sim="$(realpath "$1")"
export TAVREL_CORE_DIR="$(realpath "$2")"
cd "$(dirname "$0")/../web"
npm ci --no-audit --no-fund --prefer-offline >/dev/null
npm run build >/dev/null
TAVREL_SIM="$sim" npx playwright test
