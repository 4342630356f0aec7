#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build, and a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# After the sanitizer suite each fuzz target runs for VANDREL_FUZZ_SECONDS
# (default 30); VANDREL_SKIP_FUZZ=1 skips these runs (CI never sets it).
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

if [ "${VANDREL_SKIP_FUZZ:-0}" != 1 ]; then
  # From the seeds alone, as on a fresh clone: the corpus that long local
  # runs grow would take minutes just to replay.
  VANDREL_FUZZ_WORK=$(mktemp -d)
  export VANDREL_FUZZ_WORK
  trap 'rm -rf "$VANDREL_FUZZ_WORK"' EXIT
  for target in $(bash scripts/fuzz.sh --list); do
    echo "=== fuzz $target ==="
    bash scripts/fuzz.sh "$target" "${VANDREL_FUZZ_SECONDS:-30}" >"build-asan/fuzz-$target.log" 2>&1 || {
      tail -n 60 "build-asan/fuzz-$target.log"
      status=1
    }
    grep -E '^stat::(number_of_executed_units|new_units_added)' "build-asan/fuzz-$target.log" || true
  done
fi
exit $status
