#!/usr/bin/env bash
# Installs the Debian packages this project needs, only those that are missing.
# Safe to run again: with everything present it installs nothing and touches no
# package list. Needs root (or sudo) only when something must be installed.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang
  libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libpcre2-dev nlohmann-json3-dev
  xvfb xauth
  desktop-file-utils
  dpkg-dev lintian
  file
  libgraphviz-dev qt6-svg-dev
  # the web server (vandrel serve) and its browser tests in headless Chromium
  libcpp-httplib-dev chromium chromium-driver python3-selenium
  # the Python package: bindings, its tests, the Dask study and its plot
  pybind11-dev python3-dev python3-pytest python3-distributed python3-matplotlib
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
