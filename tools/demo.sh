#!/bin/sh
# The demo: builds the programs, writes a fresh demo company into ./demo,
# runs its pay period through the menu as a clerk would, then prints the
# second quarter's forms and the earnings report. Every printer is a file in
# demo/; what the programs showed on the screen goes to demo/SCREEN.LOG.
set -eu
cd "$(dirname "$0")/.."
sh tools/packages.sh build
jobs=$(nproc 2>/dev/null || echo 2)

echo "Building the programs in build/ (about half a minute the first time)..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAYROLL_SANITIZE=OFF -DPAYROLL_TESTS=OFF -DPAYROLL_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" >/dev/null

echo "Writing the demo company into demo/ (an earlier demo/ is removed)..."
rm -rf demo
build/paydata demo demo >/dev/null

# What the run will pay, entry by entry, without printing or storing
# anything: any entry it could not pay stops the demo here.
if ! preview=$(build/paydata preview demo/HANDOVER.TXT); then
  echo "paydata preview found problems in the pay input:" >&2
  printf '%s\n' "$preview" | grep '"problems"' >&2
  exit 1
fi
echo "Checked the pay input with paydata preview: $(printf '%s\n' "$preview" | wc -l) entries, all can be paid."

# The menu starts payrun with the cheque number after the last one used.
# The keys a clerk would press: "y" to confirm the register, "P" to print
# the cheques without an alignment test. payrun chains back to the menu,
# which finds no more keys and quits.
echo "Running the pay period of 06/30/1989: paymenu demo/HANDOVER.TXT --once payroll, keys y P..."
printf 'yP' | build/paymenu demo/HANDOVER.TXT --once payroll >demo/SCREEN.LOG
if [ -e demo/1234.PAY ]; then
  echo "The pay run stored nothing: see demo/SCREEN.LOG" >&2
  exit 1
fi

# The quarter's forms and the earnings report, each on a printer file of its
# own, named in a copy of the hand-over file.
forms() {  # menu choice, printer file name, keys
  sed -e "s|^ReportPrinterDevice=.*|ReportPrinterDevice=\"$(pwd)/demo/$2.PRN\"|" \
    demo/HANDOVER.TXT >"demo/$2.TXT"
  printf '%s' "$3" | build/paymenu "demo/$2.TXT" --once "$1" >>demo/SCREEN.LOG
}
# "2" picks the second quarter (the demo pays on 06/30/1989); "P" prints the
# DE-3B forms without an alignment test.
echo "Printing the second quarter's forms: paymenu demo/FORMS.TXT --once quarter, keys 2 P..."
forms quarter FORMS 2P
echo "Printing the earnings report: paymenu demo/EARNINGS.TXT --once earnings..."
forms earnings EARNINGS ''

# The printouts as PDF files beside the printer files, each laid out with the
# control strings of the hand-over file it was printed with.
echo "Writing the printouts as PDF pages (paydata print)..."
build/paydata print demo/REPORT.PRN demo/REPORT.pdf
build/paydata print demo/CHEQUES.PRN demo/CHEQUES.pdf
build/paydata print --handover demo/FORMS.TXT demo/FORMS.PRN demo/FORMS.pdf
build/paydata print --handover demo/EARNINGS.TXT demo/EARNINGS.PRN demo/EARNINGS.pdf

echo
echo "Done. The demo left in demo/:"
echo "  REPORT.PRN    report printer: earnings register, departmental register,"
echo "                totals page, deposit requirements, general-ledger summary"
echo "  CHEQUES.PRN   check printer: stubs and checks"
echo "  FORMS.PRN     941 with its record of federal tax liability, DE-3, DE-3B"
echo "  EARNINGS.PRN  quarter and year-to-date earnings report"
echo "  *.pdf         each of these four printouts as PDF pages"
echo "  000001.GL     general-ledger posting file"
echo "  SCREEN.LOG    the screens of the runs (cat it in a terminal to see them)"
echo "  HANDOVER.TXT  the hand-over file (FORMS.TXT, EARNINGS.TXT: its copies for"
echo "                the forms, each naming its own printer file)"
echo "  1234.*        the company files; build/paydata show demo/1234.CHK lists"
echo "                the checks written"
