#!/usr/bin/env bash
# Installs the Debian packages Tavrel builds with, when any is missing.
#   scripts/setup.sh              what the build and the tests need
#   scripts/setup.sh --packaging  also what scripts/package.sh and package-test.sh need
#   scripts/setup.sh --docs       also what scripts/docs.sh needs
set -euo pipefail
packages=(g++ cmake make pkg-config qt6-base-dev libqcustomplot-dev libgtest-dev libbenchmark-dev
          fonts-ipafont-gothic xvfb xauth
          qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          libboost-dev libboost-math-dev librandom123-dev libeigen3-dev
          python3-dev pybind11-dev python3-pandas python3-distributed python3-pytest
          python3-matplotlib python3-tqdm python3-wheel python3-venv python3-pip
          python3-nbconvert python3-ipykernel jupyter-nbconvert jupyter-core
          clang libclang-rt-14-dev
          ccache scdoc librsvg2-bin appstream man-db emscripten chromium xz-utils)
# node and npm for the browser edition: Debian's, unless a node from another
# source is installed (such a node brings its own npm, and Debian's npm would
# conflict with it).
if ! command -v node >/dev/null 2>&1; then
  packages+=(nodejs npm)
elif ! command -v npm >/dev/null 2>&1; then
  if dpkg-query -W -f='${Version}' nodejs 2>/dev/null | grep -q 'dfsg'; then
    packages+=(npm)
  else
    echo "setup.sh: $(command -v node) has no npm beside it; install the npm of that node's source" >&2
  fi
fi
for group in "$@"; do
  case "$group" in
    --packaging) packages+=(dpkg-dev lintian debootstrap) ;;
    --docs) packages+=(graphviz) ;;
    *) echo "setup.sh: unknown option '$group'" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
