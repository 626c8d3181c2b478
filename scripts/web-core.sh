#!/usr/bin/env bash
# Builds the core for the page with Debian's emscripten into build-web/
# (build-web/web/tavrel-core.mjs, its .wasm and the English texts).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build build-web -j"$(nproc)" --target tavrel_web
