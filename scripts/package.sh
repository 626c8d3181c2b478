#!/usr/bin/env bash
# Builds the Debian packages tavrel and python3-tavrel (cpack -G DEB) into
# build-package/: configured for /usr, the Python package where Debian's
# python3 looks (lib/python3/dist-packages). Extra arguments go to cmake's
# configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --packaging
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF "${launcher[@]}" \
      -DCMAKE_INSTALL_PREFIX=/usr -DTAVREL_PYTHON_INSTALL_DIR=lib/python3/dist-packages "$@" >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/*.deb
