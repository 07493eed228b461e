#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# (under a virtual X server, so that the window tests have a display); then builds the program once more
# without sanitizers (they hide some faults of the way out) and runs the exit tests against it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRV_SANITIZE=ON
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 900

# The Release program and its game folder only: no tests, no benchmarks.
cmake -S . -B build/exit -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRV_TESTS=OFF -DBRV_BENCH=OFF
cmake --build build/exit -j "$jobs" --target brinevale
# The exit tests (tests/shell/exit_test.cpp) start the program named here in X servers of their own.
BRV_EXIT_GAME_DIR="$PWD/build/exit/game" \
  ctest --test-dir build/test --output-on-failure --no-tests=error -R '^ExitTest\.' --timeout 900
