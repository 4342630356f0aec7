#!/usr/bin/env bash
# Configures and builds one flavour of the project in its own build folder.
#   scripts/build.sh normal     -> build/        (g++, the programs and tests)
#   scripts/build.sh sanitize   -> build-asan/   (clang, ASan + UBSan, tests and fuzz targets)
#   scripts/build.sh release    -> build-release/ (g++, Release, the programs only)
# Extra arguments are passed to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

flavour=${1:-normal}
shift || true
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

case "$flavour" in
  normal)
    dir=build
    cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DVANDREL_WERROR="$werror" "$@" ;;
  sanitize)
    dir=build-asan
    cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DVANDREL_SANITIZE=ON -DVANDREL_BUILD_BENCH=OFF -DVANDREL_WERROR="$werror" "$@" ;;
  release)
    dir=build-release
    cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release \
      -DVANDREL_BUILD_TESTS=OFF -DVANDREL_BUILD_BENCH=OFF -DVANDREL_WERROR="$werror" "$@" ;;
  *)
    echo "usage: $0 normal|sanitize|release [cmake options]" >&2
    exit 2 ;;
esac
cmake --build "$dir" --parallel "$(nproc)"
