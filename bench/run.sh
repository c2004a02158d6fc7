#!/bin/sh
# Builds the release tree in build-bench/ and times the whole programs
# against the floor of the bytes they move: payrun, the year-end forms and
# the earnings report of taxforms on a 500-employee company, medians of
# paired rounds. Arguments go to programs_bench (--rounds N, --work DIR).
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPAYROLL_SANITIZE=OFF -DPAYROLL_TESTS=OFF >/dev/null
cmake --build build-bench -j 6 --target programs_bench >/dev/null
exec build-bench/bench/programs_bench "$@"
