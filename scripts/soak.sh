#!/usr/bin/env bash
# The long run: the autoplay plays LEVELS levels (default 1000) headless in one process, and the
# peak resident memory (VmHWM) is read every 100 levels. It passes when the peak after the last
# level is within 10% of the peak after level 100. Not part of ./test.sh; run it by hand:
#   bash scripts/soak.sh [BUILD-DIR] [LEVELS]
set -u
build="${1:-build}"; levels="${2:-1000}"
exe="$build/bin/lumberlane"
[ -x "$exe" ] || { echo "soak: no game at $exe; build first (bash scripts/build.sh $build)"; exit 2; }
case "$levels" in ''|*[!0-9]*) echo "soak: LEVELS is a whole number, not \"$levels\""; exit 2;; esac
work="$(mktemp -d /tmp/lumberlane-soak.XXXXXX)"
trap 'rm -rf "$work"' EXIT

start=$(date +%s.%N)
# GNU time gives the peak of the whole run at its end, when /proc no longer has the process.
/usr/bin/time -f '%M' -o "$work/maxrss" "$exe" --headless --fixed-dt 0.0166667 --seed 1 --autoplay \
  --levels "$levels" --data-dir "$work/data" 2>"$work/log.txt" &
timer=$!
pid=""
for _ in $(seq 100); do pid=$(pgrep -P "$timer" | head -1); [ -n "$pid" ] && break; sleep 0.05; done
declare -A peak
next=100
report() { printf 'level %5d  peak resident %7d KiB  %6.1f s\n' "$1" "$2" "$(echo "$(date +%s.%N) - $start" | bc)"; }
while kill -0 "$timer" 2>/dev/null; do
  done_levels=$(grep -c 'Autoplay: level [0-9]* finished' "$work/log.txt" 2>/dev/null || true)
  while [ "${done_levels:-0}" -ge "$next" ] && [ "$next" -lt "$levels" ]; do
    kb=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "$kb" ] && peak[$next]=$kb && report "$next" "$kb"
    next=$((next + 100))
  done
  sleep 0.2
done
wait "$timer"; status=$?
end=$(date +%s.%N)
[ "$status" -eq 0 ] || { echo "soak: the game exited with $status"; grep -v 'haptic:' "$work/log.txt" | tail -5; exit 1; }
peak[$levels]=$(tail -1 "$work/maxrss"); report "$levels" "${peak[$levels]}"
grep -E '^\[(warning|error)\]' "$work/log.txt" | head -5
grep -c 'haptic:' "$work/log.txt" | sed 's/^/soak: log lines about haptics: /'
wall=$(echo "$end - $start" | bc)
printf 'soak: %d levels in %.1f s, %.3f s a level\n' "$levels" "$wall" "$(echo "$wall / $levels" | bc -l)"
first=${peak[100]:-}; last=${peak[$levels]:-}
[ -n "$first" ] && [ -n "$last" ] || { echo "soak: fewer than 100 levels measured"; exit 1; }
ratio=$(echo "$last / $first" | bc -l)
printf 'soak: peak after level %d / after level 100 = %.3f\n' "$levels" "$ratio"
if (( $(echo "$ratio > 1.10" | bc -l) )); then echo "soak: FAIL, memory grew more than 10%"; exit 1; fi
echo "soak: ok"
