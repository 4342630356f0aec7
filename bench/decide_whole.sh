#!/usr/bin/env bash
# Whole-process figures of satisfaction requests at dictionary scale, through
# the `vandrel` program as a user runs it: random binary words of length 20,
# as a trie automaton in Orvex text and as a typed union w1+w2+..., and random
# words of 3 to 12 letters. Prints wall time (median of RUNS) and peak memory.
#   bench/decide_whole.sh [BUILD_DIR] [RUNS]
# Needs python3 (to make the word lists) and GNU time (Debian's "time").
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
vandrel=$build/cli/vandrel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# words KIND COUNT: one random word per line (fixed seeds).
words() {
  python3 - "$1" "$2" <<'PY'
import random, sys
kind, count = sys.argv[1], int(sys.argv[2])
random.seed(20 if kind == "binary" else 26)
out = set()
while len(out) < count:
    if kind == "binary":
        out.add("".join(random.choice("01") for _ in range(20)))
    else:
        out.add("".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(3, 12))))
print("\n".join(sorted(out)))
PY
}

# trie FILE < words: the trie as an Orvex NFA text.
trie() {
  python3 -c '
import sys
ids = {"": 0}; finals = []; lines = []
for w in sys.stdin.read().split():
    for k in range(1, len(w) + 1):
        if w[:k] not in ids:
            ids[w[:k]] = len(ids)
            lines.append("%d %s %d" % (ids[w[:k-1]], w[k-1], ids[w[:k]]))
    finals.append(str(ids[w]))
print("@NFA " + " ".join(finals) + " * 0")
print("\n".join(lines))
'
}

# one LABEL PROPERTY_ARGS... FILE: median wall seconds and peak MiB of RUNS runs.
one() {
  local label=$1; shift
  local times=() peak=0
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$vandrel" --question satisfaction --time-limit 600 "$@" >"$work/out" || true
    read -r seconds kib <"$work/time"
    times+=("$seconds")
    (( kib > peak )) && peak=$kib
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  printf '%-44s %8s s %8d MiB  %s\n' "$label" "$median" $((peak / 1024)) "$(head -c 60 "$work/out")"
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
words letters 100000 >"$work/l.txt"
trie <"$work/l.txt" >"$work/l.trie"
one "prefix, 100000 words over a..z, trie" --property fixed --fixed prefix --automaton "$work/l.trie"
one "infix, 100000 words over a..z, trie" --property fixed --fixed infix --automaton "$work/l.trie"
