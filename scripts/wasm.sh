#!/usr/bin/env bash
# Builds the browser edition's core into build-web/ with Debian's emscripten:
# build-web/web/tavrel-core.mjs (+ .wasm, tavrel-texts-en.json, tavrel-core.d.ts)
# for the page, build-web/cli/tavrel-sim.js for node. Extra arguments go to
# cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export NODE_PATH=/usr/share/nodejs  # em++ needs Debian's node modules (acorn)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build-web -j"$(nproc)" --target tavrel_web tavrel-sim
echo "build-web/web/tavrel-core.mjs"
echo "build-web/cli/tavrel-sim.js"
