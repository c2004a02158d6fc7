#!/bin/sh
# Builds the programs, sets up a fresh demo company in ./demo and runs one
# pay period on it: the register, the payroll pages and the cheques go to the
# demo's printer files.
set -eu
cd "$(dirname "$0")/.."
sh tools/packages.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAYROLL_SANITIZE=OFF -DPAYROLL_TESTS=OFF -DPAYROLL_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" >/dev/null
rm -rf demo
build/paydata demo demo
echo
echo "What the run will pay (paydata preview), first entries:"
build/paydata preview demo/HANDOVER.TXT | head -n 3
echo
# The keys a clerk would press: "y" to confirm the register, "P" to print the
# cheques without an alignment test. payrun chains back to the menu stand-in,
# which finds no more input and quits.
printf 'yP' | build/payrun demo/HANDOVER.TXT >demo/SCREEN.LOG
# The quarter's forms and the earnings report, each on a printer file of its
# own, named in a copy of the hand-over file.
forms() {  # menu choice, printer file name, keys
  sed -e "s|^ReportPrinterDevice=.*|ReportPrinterDevice=\"$(pwd)/demo/$2.PRN\"|" \
    demo/HANDOVER.TXT >"demo/$2.TXT"
  printf '%s' "$3" | build/paymenu "demo/$2.TXT" --once "$1" >>demo/SCREEN.LOG
}
# "2" picks the second quarter (the demo pays on 06/30/1989); "P" prints the
# DE-3B forms without an alignment test.
forms quarter FORMS 2P
forms earnings EARNINGS ''
echo
echo "Done. Look at:"
echo "  demo/REPORT.PRN   earnings register, departmental register, totals, deposits, ledger"
echo "  demo/CHEQUES.PRN  stubs and cheques"
echo "  demo/000001.GL    general-ledger posting file"
echo "  demo/FORMS.PRN    the second quarter's 941 with its deposit schedule, DE-3 and DE-3B forms"
echo "  demo/EARNINGS.PRN the quarter and year-to-date earnings report"
echo "  build/paydata show demo/1234.CHK   the cheque history, one JSON line a cheque"

# The printouts as PDF files beside the printer files, each laid out with the
# control strings of the hand-over file it was printed with.
echo
echo "The printouts as pages (paydata print):"
build/paydata print demo/REPORT.PRN demo/REPORT.pdf
build/paydata print demo/CHEQUES.PRN demo/CHEQUES.pdf
build/paydata print --handover demo/FORMS.TXT demo/FORMS.PRN demo/FORMS.pdf
build/paydata print --handover demo/EARNINGS.TXT demo/EARNINGS.PRN demo/EARNINGS.pdf
