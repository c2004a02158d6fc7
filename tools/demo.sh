#!/bin/sh
# The demo: builds the programs, writes a fresh demo company into ./demo,
# enters the pay input of its pay date 06/30/1989 at the menu's pay entry
# screen as a clerk types it, runs that pay period through the menu, then
# prints the second quarter's forms and the earnings report. Every printer is
# a file, which the menu keeps with its pages in demo/PRINTOUTS; what the
# programs showed on the screen goes to demo/SCREEN.LOG.
set -eu
cd "$(dirname "$0")/.."
sh tools/packages.sh build
jobs=$(nproc 2>/dev/null || echo 2)

echo "Building the programs in build/ (about half a minute the first time)..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAYROLL_SANITIZE=OFF -DPAYROLL_TESTS=OFF -DPAYROLL_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" >/dev/null

echo "Writing the demo company into demo/ (an earlier demo/ is removed)..."
rm -rf demo
build/paydata demo --no-pay-input demo >/dev/null

echo "Entering the pay input of 06/30/1989 at the pay entry screen: paymenu demo/HANDOVER.TXT, choice 6..."
sh tools/demo_pay_entry.sh build demo >demo/SCREEN.LOG

# What the run will pay, entry by entry, without printing or storing
# anything: any entry it could not pay stops the demo here.
if ! preview=$(build/paydata preview demo/HANDOVER.TXT); then
  echo "paydata preview found problems in the pay input:" >&2
  printf '%s\n' "$preview" | grep '"problems"' >&2
  exit 1
fi
echo "Checked the pay input with paydata preview: $(printf '%s\n' "$preview" | wc -l) entries, all can be paid."

# The menu starts payrun with the check number after the last one used.
# The keys a clerk would press: "y" to confirm the register, "P" to print
# the checks without an alignment test. payrun chains back to the menu,
# which keeps its printouts, finds no more keys and quits.
echo "Running the pay period of 06/30/1989: paymenu demo/HANDOVER.TXT --once payroll, keys y P..."
printf 'yP' | build/paymenu demo/HANDOVER.TXT --once payroll >>demo/SCREEN.LOG
if [ -e demo/1234.PAY ]; then
  echo "The pay run stored nothing: see demo/SCREEN.LOG" >&2
  exit 1
fi

# "2" picks the second quarter (the demo pays on 06/30/1989); "P" prints the
# DE-3B forms without an alignment test.
echo "Printing the second quarter's forms: paymenu demo/HANDOVER.TXT --once quarter, keys 2 P..."
printf '2P' | build/paymenu demo/HANDOVER.TXT --once quarter >>demo/SCREEN.LOG
echo "Printing the earnings report: paymenu demo/HANDOVER.TXT --once earnings..."
build/paymenu demo/HANDOVER.TXT --once earnings </dev/null >>demo/SCREEN.LOG

echo
echo "Done. The demo left in demo/:"
echo "  PRINTOUTS/    the printouts the menu kept, a folder each, with their pages as PDF:"
for folder in demo/PRINTOUTS/*/; do
  echo "                $(basename "$folder"): $(cd "$folder" && ls | tr '\n' ' ')"
done
echo "  000001.GL     general-ledger posting file"
echo "  SCREEN.LOG    the screens of the menu and the runs (cat it in a terminal to see them)"
echo "  HANDOVER.TXT  the hand-over file"
echo "  1234.*        the company files; build/paydata show demo/1234.CHK lists"
echo "                the checks written"
