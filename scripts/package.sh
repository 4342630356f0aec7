#!/usr/bin/env bash
# Builds Vandrel in Release and makes its Debian package with CPack:
# build-release/vandrel_VERSION_ARCH.deb, installed with
#   sudo apt install ./build-release/vandrel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh release
(cd build-release && cpack -G DEB)
ls build-release/vandrel_*.deb
