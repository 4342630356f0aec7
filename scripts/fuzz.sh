#!/usr/bin/env bash
# Runs one libFuzzer target of tests/fuzz for a while.
#   scripts/fuzz.sh TARGET [SECONDS]   e.g. scripts/fuzz.sh regexp 120
#   scripts/fuzz.sh --list             the targets
# Needs the sanitizer build (scripts/build.sh sanitize). New inputs go to
# build-asan/fuzz/corpus/TARGET (or VANDREL_FUZZ_WORK/TARGET), seeded from
# tests/fuzz/corpus/TARGET; an input that fails is saved under
# build-asan/fuzz/findings/TARGET/ and the script exits non-zero. Copy such
# an input into tests/fuzz/corpus/TARGET/ as a regression seed once it is
# fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${VANDREL_FUZZ_BUILD:-$root/build-asan}

# Longest input per target: readers see whole texts, the expression and
# option targets short ones, so that every execution stays fast.
max_len() {
  case "$1" in
    regexp) echo 64 ;;
    options|theta) echo 256 ;;
    request|transducer_text) echo 512 ;;
    *) echo 2048 ;;
  esac
}

targets() { ls "$root/tests/fuzz/corpus"; }

if [ "${1:-}" = "--list" ]; then
  targets
  exit 0
fi
if [ $# -lt 1 ] || [ ! -d "$root/tests/fuzz/corpus/$1" ]; then
  echo "usage: $0 TARGET [SECONDS]   (targets: $(targets | tr '\n' ' '))" >&2
  exit 2
fi
target=$1
seconds=${2:-60}
program=$build/tests/fuzz/fuzz_$target
if [ ! -x "$program" ]; then
  echo "$program is missing: build it with scripts/build.sh sanitize" >&2
  exit 2
fi

work=${VANDREL_FUZZ_WORK:-$build/fuzz/corpus}/$target
findings=$build/fuzz/findings/$target
mkdir -p "$work" "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# An empty working folder: the option parser's text options read any file
# an argument names.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
# -timeout: one input running this long is a hang (the targets bound their
# own work well below it); -rss_limit_mb: a leak or an unbudgeted table.
"$program" "$work" "$root/tests/fuzz/corpus/$target" \
  -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=30 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" -print_final_stats=1
