#!/usr/bin/env bash
# Figures of `vandrel serve` on loopback, bounded in time:
#  1. requests/s, p50 and p99 of a small request (prefix satisfaction of
#     0+10+110) from 64 keep-alive connections for SECONDS, then from 2
#     (the latency of one request when nothing queues);
#  2. /api/health latency while both workers run heavy requests (which are
#     abandoned by their clients afterwards, so the server stops them);
#  3. the size of the page's first load.
#   bench/serve_load.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-5}
vandrel=$build/cli/vandrel
load=$build/bench/serve_load
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$vandrel" serve --listen 127.0.0.1:0 --workers 2 --queue 128 2>"$work/log" &
server=$!
for _ in $(seq 100); do grep -q "Serving on" "$work/log" && break; sleep 0.05; done
port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/log" | head -n 1)
base=http://127.0.0.1:$port

echo "== small requests, 64 connections"
"$load" "$port" 64 "$seconds"
echo "== small requests, 2 connections"
"$load" "$port" 2 "$seconds"

echo "== health while both workers run heavy requests"
heavy='{"question":2,"property_type":3,"automata_text":"(0+1)*0(0+1)^22+(0+1)*","transducer_text":"@Transducer 0 * 0\n0 0 0 0\n0 1 1 0","time_limit":30}'
pids=()
for _ in 1 2; do
  timeout "$((seconds + 5))" curl -s -o /dev/null -d "$heavy" "$base/api/answer" &
  pids+=($!)
done
sleep 1
curl -s "$base/api/health"; echo
for _ in $(seq 20); do curl -s -o /dev/null -w '%{time_total}\n' "$base/api/health"; done |
  sort -n | awk '{t[NR]=$1} END {printf "health: median %.2f ms, worst %.2f ms of %d\n", t[int(NR/2)+1]*1000, t[NR]*1000, NR}'
kill "${pids[@]}" 2>/dev/null || true
wait "${pids[@]}" 2>/dev/null || true
sleep 0.3
echo "after the clients left: $(curl -s "$base/api/health")"

echo "== page first load"
total=0
for path in / /app.js /style.css; do
  size=$(curl -s "$base$path" | wc -c)
  total=$((total + size))
done
echo "page: $total bytes"
