# Shared by the whole-process benchmark scripts (sourced, not run): the trie
# of a word list as an Orvex text, and the timing of one row. The sourcing
# script sets `runs` (how many runs a row takes) and `work` (a scratch folder).

# trie < words: the trie of the words (one per line) as an Orvex NFA text.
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

# timed LABEL COMMAND...: runs the command `runs` times and prints the label,
# the median wall time, the peak memory and the start of the last answer.
timed() {
  local label=$1; shift
  local times=() peak=0 seconds kib
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" || true
    # A failing command adds a line before the figures.
    read -r seconds kib < <(tail -n 1 "$work/time")
    times+=("$seconds")
    (( kib > peak )) && peak=$kib
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  printf '%-58s %8s s %6d MiB  %s\n' "$label" "$median" $((peak / 1024)) "$(head -c 70 "$work/out")"
}
