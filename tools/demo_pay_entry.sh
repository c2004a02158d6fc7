#!/bin/sh
# The pay input of the demo's pay date 06/30/1989, entered at the menu's pay
# entry screen (choice 6) as a clerk types it: sh tools/demo_pay_entry.sh
# BUILD DIR, with the programs in BUILD and the demo company, as `paydata
# demo --no-pay-input DIR` writes it, in DIR. The screens go to standard
# output. tools/demo.sh runs it; a test holds the pay input it enters to the
# one `paydata demo` writes.
set -eu
bin=$1
dir=$2

# The keys of the pay entry, as a terminal sends them: Enter, Tab, F10.
ENTER='\r'
TAB='\t'
F10='\033[21~'
ESC='\033'
keys=""
# One entry: A (or H for a check written by hand), the employee's number,
# then the fields typed, each INDEX=VALUE with INDEX its place on the pay
# entry screen counted from 0 (0 regular hours, 1 overtime, 2 double time, 3
# a rate for this pay, 4 a new rate, 12 tips, 13 meals, 15 the check code,
# 16 the sort number, 18 the gross pay, 19 the federal tax, 20 FICA, 21 the
# state tax, 22 SDI, 24 deduction 2), Tab from one to the next; F10 stores it.
entry() {
  keys="$keys$1$2$ENTER"
  at=0
  shift 2
  for field in "$@"; do
    index=${field%%=*}
    while [ "$at" -lt "$index" ]; do
      keys="$keys$TAB"
      at=$((at + 1))
    done
    keys="$keys${field#*=}"
  done
  keys="$keys$F10"
}

# Choice 6: the period. The menu offers the company's pay cycle (two weeks)
# after the last pay date paid, 06/23/1989; this week's weekly staff are paid
# on 06/30/1989 for the week ending 06/24/1989: month and day typed over the
# dates offered, Tab from field to field, F10 stores them; then the entries.
keys="6${ENTER}06${TAB}30${TAB}${TAB}06${TAB}24$F10"
entry A 101 0=40 1=2.5 13=10 19=45   # more federal tax this once
entry A 102 0=40 13=10
entry A 103 0=80 1=4 2=2
entry A 104 0=80 4=10.6              # the union scale from this period
entry A 105 0=78
entry A 106 0=36 12=38.5
entry A 108 1=4                      # salaried: the overtime only
entry A 109 0=36
entry A 110 0=40 3=9.5               # drove the large truck this period
entry A 111                          # salaried: the salary
entry A 112 24=100                   # extra credit union saving
entry A 113
entry A 115 0=8 1=1.5 16=2           # two days of the day labourer,
entry A 115 0=8 16=1                 # entered out of order
entry A 116 18=320
entry A 117 0=38
entry A 118 0=72 15=5121             # the training period's account
# The check of 06/23/1989 to employee 106 was lost: V voids it (its number
# from the check history, as its stub shows it), and H enters the check
# written by hand in its place, with the same amounts.
lost=$("$bin/paydata" show "$dir/1234.CHK" | grep '"EmployeeNumber":" 106"' | tail -n 1 |
  sed 's/.*"ChequeNumber":"\([0-9]*\)".*/\1/')
keys="${keys}V$lost${ENTER}y"
entry H 106 0=34 12=32.5 18=253.5 19=34.88 20=19.04 21=4.41 22=2.28
keys="$keys${ESC}q$ENTER"
printf '%b' "$keys" | "$bin/paymenu" "$dir/HANDOVER.TXT"

