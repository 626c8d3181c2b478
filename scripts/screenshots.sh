#!/usr/bin/env bash
# Remakes docs/*.png, the pictures of the pages (docs/window.md, the README) after a default
# run, in Japanese and in English (*-en.png), headless (Qt's offscreen
# platform). BUILD_DIR picks the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
scripts/setup.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$build_dir" -j"${JOBS:-$(nproc)}" --target tavrel_screenshots
mkdir -p docs
QT_QPA_PLATFORM=offscreen "$build_dir/tests/ui/tavrel_screenshots" docs
QT_QPA_PLATFORM=offscreen "$build_dir/tests/ui/tavrel_screenshots" docs en
