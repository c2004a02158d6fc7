#!/bin/sh
# Builds everything twice, with g++ (build-test/) and with clang
# (build-test-clang/), each under AddressSanitizer and
# UndefinedBehaviorSanitizer with every compiler warning an error, and runs
# every test in both builds.
set -eu
cd "$(dirname "$0")/.."
sh tools/packages.sh test
jobs=$(nproc 2>/dev/null || echo 2)

# Configures, builds and tests one sanitizer build: the build folder, then
# the C++ compiler.
build_and_test() {
  cmake -S . -B "$1" -DCMAKE_CXX_COMPILER="$2" -DCMAKE_BUILD_TYPE=Debug \
    -DPAYROLL_SANITIZE=ON -DPAYROLL_WERROR=ON
  cmake --build "$1" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

build_and_test build-test g++
build_and_test build-test-clang clang++-14
