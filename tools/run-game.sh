#!/usr/bin/env bash
# Builds the game in Release and starts it from its assembled game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRV_TESTS=OFF -DBRV_BENCH=OFF
cmake --build build/release --target brinevale
exec build/release/game/brinevale "$@"
