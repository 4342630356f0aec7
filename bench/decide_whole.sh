#!/usr/bin/env bash
# Whole-process figures of satisfaction requests at dictionary scale, through
# the `vandrel` program as a user runs it: random binary words of length 20,
# as a trie automaton in Orvex text, in Grail form and as a typed union
# w1+w2+...; random words of 3 to 12 letters; error correction on binary
# block codes of length 48; theta on DNA words; requests under a 1 s time
# limit (the wall time includes reading and exiting) and under a small memory
# limit (the peak must stay near it). Prints wall time (median of RUNS) and
# peak memory.
#   bench/decide_whole.sh [BUILD_DIR] [RUNS]
# Needs python3 (to make the word lists) and GNU time (Debian's "time").
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
vandrel=$build/cli/vandrel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/whole_common.sh
source bench/whole_common.sh

# words KIND COUNT: one random word per line (fixed seeds): binary (length
# 20), block (binary, length 48), dna (ACGT, length 20) or letters.
words() {
  python3 - "$1" "$2" <<'PY'
import random, sys
kind, count = sys.argv[1], int(sys.argv[2])
random.seed({"binary": 20, "block": 48, "dna": 7}.get(kind, 26))
out = set()
while len(out) < count:
    if kind == "binary":
        out.add("".join(random.choice("01") for _ in range(20)))
    elif kind == "block":
        out.add("".join(random.choice("01") for _ in range(48)))
    elif kind == "dna":
        out.add("".join(random.choice("ACGT") for _ in range(20)))
    else:
        out.add("".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(3, 12))))
print("\n".join(sorted(out)))
PY
}

# grail < trie: the same automaton in Grail form.
grail() {
  python3 -c '
import sys
lines = sys.stdin.read().split("\n")
finals = lines[0].split()[1:-2]
print("(START) |- 0")
print("\n".join(l for l in lines[1:] if l))
print("\n".join("%s -| (FINAL)" % f for f in finals))
'
}

# one LABEL PROPERTY_ARGS... FILE: a satisfaction row of the table.
# Options after the label's arguments (a time or memory limit) win.
one() {
  local label=$1; shift
  timed "$label" "$vandrel" --question satisfaction --time-limit 600 "$@"
}

for count in 10000 100000; do
  words binary $count >"$work/b$count.txt"
  trie <"$work/b$count.txt" >"$work/b$count.trie"
  paste -sd+ "$work/b$count.txt" >"$work/b$count.union"
  for fixed in prefix infix; do
    one "$fixed, $count binary words, trie" --property fixed --fixed $fixed --automaton "$work/b$count.trie"
    one "$fixed, $count binary words, w1+w2+..." --property fixed --fixed $fixed --automaton "$work/b$count.union"
  done
done
# The typed list and the Grail form against the trie, up to a million words.
words binary 1000000 >"$work/b1000000.txt"
trie <"$work/b1000000.txt" >"$work/b1000000.trie"
paste -sd+ "$work/b1000000.txt" >"$work/b1000000.union"
grail <"$work/b100000.trie" >"$work/b100000.grail"
grail <"$work/b1000000.trie" >"$work/b1000000.grail"
one "prefix, 1000000 binary words, trie" --property fixed --fixed prefix --automaton "$work/b1000000.trie"
one "prefix, 1000000 binary words, w1+w2+..." --property fixed --fixed prefix --automaton "$work/b1000000.union"
one "prefix, 100000 binary words, Grail" --property fixed --fixed prefix --automaton "$work/b100000.grail"
one "prefix, 1000000 binary words, Grail" --property fixed --fixed prefix --automaton "$work/b1000000.grail"

# Error correction on block codes of length 48 with at most one
# substitution, deletion or insertion.
channel() {
  echo "@Transducer 0 1 * 0"
  for a in 0 1; do echo "0 $a $a 0"; echo "1 $a $a 1"; done
  for a in 0 1; do
    case $1 in
      substitution) echo "0 $a $((1 - a)) 1" ;;
      deletion) echo "0 $a @epsilon 1" ;;
      insertion) echo "0 @epsilon $a 1" ;;
    esac
  done
}
for kind in substitution deletion insertion; do channel $kind >"$work/$kind.t"; done
for count in 1000 10000 100000; do
  words block $count | paste -sd+ >"$work/c$count.union"
  one "correction, one substitution, $count words" --property correction --transducer "$work/substitution.t" --automaton "$work/c$count.union"
done
one "correction, one deletion, 100000 words" --property correction --transducer "$work/deletion.t" --automaton "$work/c100000.union"
one "correction, one insertion, 100000 words" --property correction --transducer "$work/insertion.t" --automaton "$work/c100000.union"

# Theta with the DNA antimorphism (the identity as its transducer) against
# the fixed properties on the same words.
words dna 100000 | paste -sd+ >"$work/dna.union"
printf '@Theta\nA T\nC G\n' >"$work/dna.theta"
{ echo "@Transducer 0 * 0"; for a in A C G T; do echo "0 $a $a 0"; done; } >"$work/identity.t"
one "theta, 100000 DNA words" --property theta --transducer "$work/identity.t" --theta "$work/dna.theta" --automaton "$work/dna.union"
one "prefix, 100000 DNA words" --property fixed --fixed prefix --automaton "$work/dna.union"
one "infix, 100000 DNA words" --property fixed --fixed infix --automaton "$work/dna.union"

# A 1 s limit covers reading and building: the process ends within 1.2 s.
one "limit 1 s: Grail, 1000000 words" --property fixed --fixed prefix --automaton "$work/b1000000.grail" --time-limit 1
one "limit 1 s: trie, 1000000 words" --property fixed --fixed prefix --automaton "$work/b1000000.trie" --time-limit 1
one "limit 1 s: correction, 100000 words" --property correction --transducer "$work/substitution.t" --automaton "$work/c100000.union" --time-limit 1

# A small budget holds for the whole process: refused, peak near 100 MiB.
one "budget 100M: trie, 1000000 words" --property fixed --fixed prefix --automaton "$work/b1000000.trie" --memory-limit 100M
one "budget 100M: w1+w2+..., 1000000 words" --property fixed --fixed prefix --automaton "$work/b1000000.union" --memory-limit 100M
one "budget 100M: correction, 100000 words" --property correction --transducer "$work/substitution.t" --automaton "$work/c100000.union" --memory-limit 100M

words letters 100000 >"$work/l.txt"
trie <"$work/l.txt" >"$work/l.trie"
one "prefix, 100000 words over a..z, trie" --property fixed --fixed prefix --automaton "$work/l.trie"
one "infix, 100000 words over a..z, trie" --property fixed --fixed infix --automaton "$work/l.trie"
