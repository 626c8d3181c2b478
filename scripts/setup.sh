#!/usr/bin/env bash
# Installs the Debian packages Tavrel builds with, when any is missing.
#   scripts/setup.sh              what the build and the tests need
#   scripts/setup.sh --packaging  also what scripts/package.sh and package-test.sh need
#   scripts/setup.sh --docs       also what scripts/docs.sh needs
set -euo pipefail
packages=(g++ cmake make pkg-config qt6-base-dev libqcustomplot-dev libgtest-dev libbenchmark-dev
          fonts-ipafont-gothic xvfb xauth
          qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          libboost-math-dev librandom123-dev
          python3-dev pybind11-dev python3-pandas python3-distributed python3-pytest
          python3-matplotlib python3-tqdm python3-wheel python3-venv python3-pip
          clang libclang-rt-14-dev
          ccache scdoc librsvg2-bin appstream man-db)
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
