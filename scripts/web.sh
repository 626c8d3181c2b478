#!/usr/bin/env bash
# Builds the browser edition: the core to WebAssembly, then the page as a
# static folder (web/dist) and as one self-contained file (web/dist-single/tavrel.html);
# prints the file's path and serves the folder at http://127.0.0.1:8080 until stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/wasm.sh
cd web
npm ci --no-audit --no-fund --prefer-offline
npm run build
echo "Single file: $(pwd)/dist-single/tavrel.html"
echo "Folder:      $(pwd)/dist, served at http://127.0.0.1:8080/"
exec npx vite preview --outDir dist --host 127.0.0.1 --port 8080 --strictPort
