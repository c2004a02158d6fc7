#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test.
set -eu
cd "$(dirname "$0")/.."
sh tools/packages.sh test
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-test -DPAYROLL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-test -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-test --output-on-failure -j "$jobs"
