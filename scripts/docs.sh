#!/usr/bin/env bash
# Renders the pictures of docs/ from their text sources with Graphviz (dot):
# docs/architecture.dot -> docs/architecture.svg and docs/architecture.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --docs
for source in docs/*.dot; do
  dot -Tsvg "$source" -o "${source%.dot}.svg"
  dot -Tpng -Gdpi=96 "$source" -o "${source%.dot}.png"
done
