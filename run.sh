#!/usr/bin/env bash
# Sets up a Debian machine, builds a release build into build/ and starts the game.
# Any arguments are passed to the game: ./run.sh --version, ./run.sh --window 540x960, ...
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release >&2
exec build/bin/lumberlane "$@"
