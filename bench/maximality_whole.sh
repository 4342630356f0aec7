#!/usr/bin/env bash
# Whole-process figures of maximality and approximate maximality requests,
# through the `vandrel` program as a user runs it: random binary words as a
# trie automaton in Orvex text, maximal codes (all words of one length),
# channels that correct or detect substitutions, and channels that let the
# two tapes drift far apart. Prints wall time (median of RUNS), peak memory
# and the start of the answer.
#   bench/maximality_whole.sh [BUILD_DIR] [RUNS] [FILTER]
# FILTER (a grep pattern) keeps only the rows whose label matches;
# VANDREL_BENCH_LIMIT sets the time limit of every request (600 s).
# Needs python3 (to make the inputs) and GNU time (Debian's "time").
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
filter=${3:-.}
vandrel=$build/cli/vandrel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/whole_common.sh
source bench/whole_common.sh

# make KIND COUNT LENGTH [LONGEST]: one word per line (fixed seeds). Kinds:
# binary (random words of LENGTH to LONGEST symbols), all (every binary word
# of LENGTH), hamming (words of a shortened Hamming code: any two differ in
# at least three places), even (words of even weight: at least two places).
make() {
  python3 - "$@" <<'PY'
import random, sys
kind, count, length = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
longest = int(sys.argv[4]) if len(sys.argv) > 4 else length
random.seed(count * 31 + length)
if kind == "all":
    out = [format(k, "0%db" % length) for k in range(2 ** length)]
else:
    columns = list(range(1, 32))[:length]  # distinct non-zero columns: distance 3
    out = set()
    while len(out) < count:
        n = random.randint(length, longest)
        w = random.getrandbits(n)
        if kind == "hamming":
            syndrome = 0
            for i in range(n):
                if w >> i & 1:
                    syndrome ^= columns[i]
            if syndrome:
                continue
        if kind == "even" and bin(w).count("1") % 2:
            continue
        out.add(format(w, "0%db" % n))
    out = sorted(out)
print("\n".join(out))
PY
}

# substitutions MOST: every binary word to itself and to the words up to MOST
# substitutions away.
substitutions() {
  python3 - "$1" <<'PY'
import sys
most = int(sys.argv[1])
print("@Transducer " + " ".join(str(k) for k in range(most + 1)) + " * 0")
for k in range(most + 1):
    for a in "01":
        print(k, a, a, k)
        if k < most:
            print(k, a, "1" if a == "0" else "0", k + 1)
PY
}

# one LABEL ARGS...: a row of the table, when its label passes the filter.
one() {
  local label=$1; shift
  echo "$label" | grep -q -- "$filter" || return 0
  timed "$label" "$vandrel" --time-limit "${VANDREL_BENCH_LIMIT:-600}" "$@"
}

for count in 10000 100000; do
  make binary $count 20 | trie >"$work/b$count"
done
make binary 1000 20 | trie >"$work/b1000"
make binary 100 10 20 | trie >"$work/v100"
make binary 400 10 20 | trie >"$work/v400"
make binary 400 10 | trie >"$work/s400"
make binary 10 20 | trie >"$work/b10"
make all 0 16 | trie >"$work/all16"
make hamming 10000 20 | trie >"$work/h10000"
make even 10000 20 | trie >"$work/e10000"
make binary 1000 48 | trie >"$work/b1000x48"
substitutions 1 >"$work/sub1"

max=(--question maximality)
approx=(--question approximate)
for count in 10000 100000; do
  one "prefix maximality, $count words" "${max[@]}" --property fixed --fixed prefix --automaton "$work/b$count"
  one "infix maximality, $count words" "${max[@]}" --property fixed --fixed infix --automaton "$work/b$count"
  one "approximate prefix maximality, $count words" "${approx[@]}" --property fixed --fixed prefix --automaton "$work/b$count"
done
one "code maximality, 1000 words" "${max[@]}" --property fixed --fixed code --automaton "$work/b1000"
one "code maximality, 10000 words" "${max[@]}" --property fixed --fixed code --automaton "$work/b10000"
one "outfix maximality, 100 words of 10-20" "${max[@]}" --property fixed --fixed outfix --automaton "$work/v100"
one "outfix maximality, 400 words of 10-20" "${max[@]}" --property fixed --fixed outfix --automaton "$work/v400"
one "outfix maximality, 400 words of 10" "${max[@]}" --property fixed --fixed outfix --automaton "$work/s400"
one "hypercode maximality, 400 words of 10" "${max[@]}" --property fixed --fixed hypercode --automaton "$work/s400"
one "outfix maximality, 10000 words" "${max[@]}" --property fixed --fixed outfix --automaton "$work/b10000"
one "hypercode maximality, 10000 words" "${max[@]}" --property fixed --fixed hypercode --automaton "$work/b10000"
one "hypercode maximality, 10 words of 20" "${max[@]}" --property fixed --fixed hypercode --automaton "$work/b10"
for fixed in prefix suffix bifix infix outfix code; do
  one "$fixed maximality, all 2^16 words of 16 (maximal)" "${max[@]}" --property fixed --fixed $fixed --automaton "$work/all16"
done
one "error correction maximality, 1 substitution, 1000 words of 48" "${max[@]}" --property correction --transducer "$work/sub1" --automaton "$work/b1000x48"
one "error correction maximality, 1 substitution, 10000 words" "${max[@]}" --property correction --transducer "$work/sub1" --automaton "$work/h10000"
one "error detection maximality, 1 substitution, 10000 words" "${max[@]}" --property detection --transducer "$work/sub1" --automaton "$work/e10000"
printf '@Transducer 0 * 0\n0 0 0 0\n0 1 1 0\n' >"$work/identity"
one "identity maximality, (0+1)*0(0+1)^20" "${max[@]}" --property detection --transducer "$work/identity" --automaton '(0+1)*0(0+1)^20'

# Drift: delete everything, then write any non-empty word, or copy.
printf '@Transducer 1 2 * 0 2\n0 a @epsilon 0\n0 b @epsilon 0\n0 @epsilon a 1\n0 @epsilon b 1\n1 @epsilon a 1\n1 @epsilon b 1\n2 a a 2\n2 b b 2\n' >"$work/drift"
printf '@Transducer 0 * 0\n0 a a 0\n0 b b 0\n0 @epsilon a 1\n0 @epsilon b 1\n1 @epsilon a 0\n1 @epsilon b 0\n' >"$work/insert2"
sat=(--question satisfaction)
one "drift detection, a^64+b^64" "${sat[@]}" --property detection --transducer "$work/drift" --automaton 'a^64+b^64'
one "drift detection, a^65+b^65" "${sat[@]}" --property detection --transducer "$work/drift" --automaton 'a^65+b^65'
one "drift detection, four words of 63-85" "${sat[@]}" --property detection --transducer "$work/drift" --automaton 'a^63+b^70+a^40b^45+b^30a^50'
one "drift maximality, three words, two insertions a step" "${max[@]}" --property detection --transducer "$work/insert2" --automaton 'a^65+b^70+a^30b^40'
