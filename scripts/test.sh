#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer builds, runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
JOBS=$(nproc)
export SDL_AUDIODRIVER=dummy
# llvmpipe rasterises on the caller's thread: no driver threads are left running when the leak
# checker stops the process at exit (its tracer can crash on a thread that is going away).
export LP_NUM_THREADS=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {  # build dir, extra cmake flags...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$JOBS"
  # Tests that open a window get a private X server.
  if [[ -z "${DISPLAY:-}" ]]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$dir" --output-on-failure -j "$JOBS"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$JOBS"
  fi
}

run_suite build/release -DCMAKE_BUILD_TYPE=Release
# Optimised so the sanitizer run stays quick on small machines; -g keeps the reports readable.
run_suite build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORTIE_SANITIZE=ON -DSORTIE_BENCH=OFF
