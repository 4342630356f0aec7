#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh normal -DVANDREL_BUILD_TESTS=OFF -DVANDREL_BUILD_BENCH=OFF
if [ -x build/app/vandrel-gui ]; then
  exec build/app/vandrel-gui "$@"
fi
echo "The window is not built yet; the library and tools are in build/."
