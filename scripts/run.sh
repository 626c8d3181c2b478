#!/usr/bin/env bash
# Sets up, builds and starts Tavrel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ -x build/app/tavrel ]; then
  exec build/app/tavrel "$@"
fi
exec build/cli/tavrel-sim "$@"
