#!/bin/sh
# Builds everything twice, with g++ (build-test/) and with clang
# (build-test-clang/), each under AddressSanitizer and
# UndefinedBehaviorSanitizer with every compiler warning an error, and runs
# every test in both builds.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

# The clang of Debian 12; its sanitizer runtime is a package of its own.
clang_version=14

# Installs those of the named Debian packages that are not installed yet.
# Stops with a message naming them when they cannot be installed.
need_packages() {
  missing=""
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
      missing="$missing $package"
    fi
  done
  [ -n "$missing" ] || return 0
  cannot="$0: the Debian packages$missing are needed and could not be installed; install them (apt-get install$missing) and run this again"
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "$cannot" >&2
    exit 1
  fi
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "$cannot" >&2
      exit 1
    fi
    sudo=sudo
  fi
  echo "Installing the Debian packages$missing"
  # $missing holds the names separated by blanks: split on purpose.
  # shellcheck disable=SC2086
  if ! { $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
         $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing; }; then
    echo "$cannot" >&2
    exit 1
  fi
}

# Configures, builds and tests one sanitizer build: the build folder, then
# the C++ compiler.
build_and_test() {
  cmake -S . -B "$1" -DCMAKE_CXX_COMPILER="$2" -DCMAKE_BUILD_TYPE=Debug \
    -DPAYROLL_SANITIZE=ON -DPAYROLL_WERROR=ON
  cmake --build "$1" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

need_packages "clang-$clang_version" "libclang-rt-$clang_version-dev"
build_and_test build-test g++
build_and_test build-test-clang "clang++-$clang_version"
