#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build, and a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp

jobs=$(nproc)
status=0
for flavour in normal sanitize; do
  echo "=== $flavour build ==="
  bash scripts/build.sh "$flavour"
  dir=build
  [ "$flavour" = sanitize ] && dir=build-asan
  echo "=== $flavour tests ==="
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600 || status=1
done
exit $status
