#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it (extra arguments go to sortie).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORTIE_TESTS=OFF -DSORTIE_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target sortie
exec build/release/src/app/sortie "$@"
