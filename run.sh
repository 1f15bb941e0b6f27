#!/usr/bin/env bash
# Sets up a Debian machine, builds the game and the save tool (release, into build/) and starts the
# game. Tests and benchmarks are left to ./test.sh.
# Any arguments are passed to the game: ./run.sh --version, ./run.sh --window 540x960, ...
# ./run.sh --web builds the browser page instead and serves it on 127.0.0.1 (scripts/web.sh).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  exec bash scripts/web.sh --serve "$@"
fi
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -- --target lumberlane lumberlane-save >&2
exec build/bin/lumberlane "$@"
