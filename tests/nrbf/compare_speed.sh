#!/usr/bin/env bash
# compare_speed.sh [BUILD_DIR]: times our decoding and encoding of the 100,000-entry record
# (lumberlane-bench) and the standard serializer's on the very same file, in one run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/${1:-build}"
file="$(mktemp --suffix=.data)"
trap 'rm -f "$file"' EXIT
LL_BENCH_NRBF_OUT="$file" "$build/bin/lumberlane-bench" --benchmark_filter=Nrbf
mono "$build/tests/nrbf/Lumberlane.exe" bench "$file" 20
