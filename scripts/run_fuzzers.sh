#!/usr/bin/env bash
# run_fuzzers.sh BUILD_DIR SECONDS: runs every fuzzer in BUILD_DIR/fuzz/bin for SECONDS each,
# starting from its committed corpus; any crash, leak or time-out fails the run. A fuzzer whose folder
# has a seeds.py also starts from the seeds and the dictionary that script makes from the shipped assets.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$root/$1/fuzz/bin"; secs="$2"; status=0
shopt -s nullglob
for f in "$bin"/fuzz_*; do
  name="$(basename "$f")"
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work="$root/$1/fuzz/work/$name"; mkdir -p "$work"
  options=(); corpora=()
  [ -d "$corpus" ] && corpora+=("$corpus")
  seeds="$root/fuzz/${name#fuzz_}/seeds.py"
  if [ -f "$seeds" ]; then
    rm -rf "$work/generated"
    python3 "$seeds" "$root/assets" "$work/generated"
    options+=("-dict=$work/generated/dict"); corpora+=("$work/generated/seeds")
  fi
  echo "fuzz: $name for ${secs}s"
  # New inputs go to the work folder (the first one named); the corpora are only read.
  if ! "$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/" "${options[@]}" "$work" "${corpora[@]}" 2>"$work/log.txt"; then
    echo "fuzz: $name FAILED; see $work/log.txt"; tail -n 40 "$work/log.txt"; status=1
  else
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$work/log.txt" || true
  fi
done
exit $status
