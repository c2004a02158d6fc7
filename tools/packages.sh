#!/bin/sh
# Installs the Debian packages the build needs when they are missing.
#
#   sh tools/packages.sh build   what the programs need: pkg-config, cairo's
#                                headers and the DejaVu fonts (paydata print)
#   sh tools/packages.sh test    the same, poppler-utils (pdftotext), with
#                                which the tests read the PDF files back, and
#                                clang 14 with its sanitizer runtime (a package
#                                of its own), for the second test build
#
# When everything is there it only asks dpkg and returns at once. Otherwise
# it installs the missing packages with apt-get, non-interactively, through
# sudo when it does not run as root; when it cannot, it says which packages
# are missing and exits with 1.
set -eu

case "${1:-}" in
  build) wanted="pkg-config libcairo2-dev fonts-dejavu-core" ;;
  test) wanted="pkg-config libcairo2-dev fonts-dejavu-core poppler-utils clang-14 libclang-rt-14-dev" ;;
  *) echo "usage: sh tools/packages.sh build|test" >&2; exit 2 ;;
esac

missing=""
for p in $wanted; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  case "$status" in
    ii*) ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0

cannot() {
  echo "The build needs these Debian packages, which are not installed:$missing" >&2
  echo "$1" >&2
  echo "Install them with: apt-get install$missing" >&2
  exit 1
}

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  cannot "This is no Debian system with apt-get."
fi
if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  cannot "This is not root and there is no sudo."
fi

echo "Installing the Debian packages:$missing"
# shellcheck disable=SC2086  # the lists are words on purpose
$as_root apt-get update -q >/dev/null || cannot "apt-get update failed."
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing \
  || cannot "apt-get install failed."
