#!/usr/bin/env python3
"""The fuzz and fault runs: several thousand runs of the sanitizer-built
programs on copies of the demo company, each with something wrong.

  mutated hand-over files and company files, mutated CSV imports, the end of
  the keys at every prompt, read-only and immutable files, a full disk at
  every write of a pay run (and at points of its printer files), kills
  with SIGKILL at random moments across a run and its commit, two runs of
  one company started together and an import during a run, and a pipe or a
  link to /dev/zero in the place of each file a program reads.

After every run that could not have stored anything (its keys never
confirm, or the data tool refused), every company file must be as it was.
After every fault during a confirmed run, the next start of payrun (which
finishes a commit journal) must leave the company as it was before the run
or exactly as an undisturbed run leaves it; when it is as before, a run
started from the menu must pay it, and no cheque number may stand on two
forms. Two programs on one company at once: one goes through, the other
changes nothing, and every cheque number is printed once. A special file
never makes a program wait or read without end. The temporary files a kill
leaves are gone after the next start. The counts at the end must all be 0;
the exit status is 1 otherwise.

Not run by ctest or CI: it takes minutes. From the project root:

    python3 tests/faults/run_faults.py [--seed N] [--scale F] [--jobs N]

It builds what it needs in build-test/ (the sanitizer build of
tools/test.sh) and compiles the full-disk shim (full_disk.c) beside it.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.join(ROOT, "build-test")
SHIM = os.path.join(BUILD, "full_disk.so")
ACCOUNT = "1234"
# The files a run may store; the work copies (.WRK, .BAK) are its own.
STORED = ["EMP", "YTD", "TAX", "KEY", "DPT", "NET", "PAY", "PRE", "CHK", "LCN", "JNL"]
LEDGER = "000001.GL"
# What only a confirmed run changes; the cheque history and the note of the
# last cheque number change with the cheques, committed or not.
MASTERS = [e for e in STORED if e not in ("CHK", "LCN")]
TIMEOUT = 60
SANITIZER = re.compile(rb"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:")
CHEQUE_NUMBER = re.compile(rb"CHECK NUMBER: (\d{5})")
# Temporary files of a replace (name.XXXXXX) and of a hand-over write.
TEMP = re.compile(r"^(.+\.[A-Z0-9]{3}\.[A-Za-z0-9]{6}|\..+\.[A-Za-z0-9]{6}|000001\.GL\.[A-Za-z0-9]{6})$")
# Those of the ledger file stay: every company of a data folder writes it,
# so no company's program removes them.
LEDGER_TEMP = re.compile(r"^000001\.GL\.[A-Za-z0-9]{6}$")
SPECIAL_TIMEOUT = 20

ENV = dict(os.environ)
ENV["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=1:verify_asan_link_order=0"
ENV["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"


def program(name):
    return os.path.join(BUILD, name)


# ---------------------------------------------------------------- counts


class Counts:
    NAMES = [
        ("runs", "program runs"),
        ("crashes", "crashes (sanitizer reports or signals)"),
        ("hangs", "hangs (no end within %d s)" % TIMEOUT),
        ("changed", "refused runs that changed a company file"),
        ("inconsistent", "inconsistent states after a kill or a full disk"),
        ("reused", "cheque numbers on two forms"),
        ("uncaught", "unwritable files the check let through"),
        ("temps", "temporary files still there after the next start"),
        ("both", "two programs on one company that both went through"),
    ]

    def __init__(self):
        self.n = {k: 0 for k, _ in self.NAMES}
        self.kills = 0
        self.disk_points = 0
        # How the faulted runs ended: before the commit, inside it (a
        # journal the next start finished), or after it.
        self.outcomes = {"as before": 0, "journal finished": 0, "as after": 0}
        self.skipped = []
        self.temps_left = 0
        self.examples = []

    def add(self, other):
        for k in self.n:
            self.n[k] += other.n[k]
        self.kills += other.kills
        self.disk_points += other.disk_points
        for k in self.outcomes:
            self.outcomes[k] += other.outcomes[k]
        self.skipped += other.skipped
        self.temps_left += other.temps_left
        self.examples += other.examples

    def bad(self, what, example):
        self.n[what] += 1
        if len(self.examples) < 40:
            self.examples.append("%s: %s" % (what, example))


# ---------------------------------------------------------------- a company


def read_handover(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1").splitlines()


def set_members(lines, **members):
    out = []
    for line in lines:
        name = line.split("=", 1)[0]
        if name in members:
            value = members[name]
            line = "%s=%s" % (name, value if isinstance(value, (int, float)) else '"%s"' % value)
        out.append(line)
    return out


class Trial:
    """A copy of the base company in a folder of its own: T/data/ the
    company files alone, T/HANDOVER.TXT; the printer files in T-printers/,
    beside it, so that a full disk of T/ leaves them alone."""

    def __init__(self, base, counts, name, **members):
        self.root = tempfile.mkdtemp(prefix="t_", dir=base.work)
        self.data = os.path.join(self.root, "data") + "/"
        self.printers = self.root + "-printers/"
        self.handover = os.path.join(self.root, "HANDOVER.TXT")
        shutil.copytree(base.data, self.data)
        os.mkdir(self.printers)
        self.counts = counts
        self.name = name
        self.members = dict(members)
        self.cheques = []  # every cheque printer output of the trial
        m = dict(DataPath=self.data, ProgramPath=BUILD + "/",
                 ReportPrinterDevice=self.printers + "REPORT.PRN",
                 ChequePrinterDevice=self.printers + "CHEQUES.PRN", ChequeNumber="01001")
        m.update(members)
        self.write_handover(set_members(base.handover, **m))

    def write_handover(self, lines):
        with open(self.handover, "wb") as f:
            f.write(("\n".join(lines) + "\n").encode("latin-1"))

    def path(self, ext):
        return self.data + (LEDGER if ext == "GL" else ACCOUNT + "." + ext)

    def files(self, everything=False):
        """The data folder's files and their bytes (a folder as b"<folder>");
        without `everything`, the work copies and temporary files are left
        out. A company's lock file (its account number and .LCK) is no data:
        the first program to take a company makes it, every later one
        writes who holds it. The printouts the menu keeps of the printer
        files (PRINTOUTS) are no data either: they are taken away as the
        printer files are."""
        out = {}
        for f in sorted(os.listdir(self.data)):
            p = self.data + f
            if f.endswith(".LCK") or f == "PRINTOUTS" or (
                    not everything and (f.endswith(".WRK") or f.endswith(".BAK") or TEMP.match(f))):
                continue
            if os.path.isdir(p):
                out[f] = b"<folder>"
            elif os.path.isfile(p):
                with open(p, "rb") as fh:
                    out[f] = fh.read()
            else:
                out[f] = b"<special>"
        return out

    def temps(self):
        return [f for f in os.listdir(self.data) if TEMP.match(f)]

    def run(self, args, keys=b"", env=None, kill_after=None, program_name="payrun",
            as_nobody=False, timeout=TIMEOUT, collect=True):
        """One program run; its screen and errors checked for sanitizer
        reports, its end for a signal or a hang. Returns the exit status
        (negative: the signal), None for a hang. With `collect`, the cheque
        printer's output is taken away for the count of the numbers (not by a
        program run beside a pay run)."""
        self.counts.n["runs"] += 1
        cmd = [program(program_name)] + args
        if as_nobody:
            cmd = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + cmd
        e = dict(ENV)
        if env:
            e.update(env)
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=out, stderr=err, env=e,
                                 cwd=self.root)
            try:
                p.stdin.write(keys)
                p.stdin.close()
            except BrokenPipeError:
                pass
            killed = False
            try:
                if kill_after is not None:
                    try:
                        p.wait(timeout=kill_after)
                    except subprocess.TimeoutExpired:
                        p.send_signal(signal.SIGKILL)
                        killed = True
                status = p.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
                self.counts.bad("hangs", "%s: %s" % (self.name, " ".join(cmd)))
                return None
            out.seek(0)
            err.seek(0)
            text = out.read() + err.read()
        if SANITIZER.search(text):
            i = SANITIZER.search(text).start()
            self.counts.bad("crashes", "%s: %s: %r" % (self.name, " ".join(cmd), text[i:i + 300]))
        elif status < 0 and not (killed and status == -signal.SIGKILL):
            self.counts.bad("crashes", "%s: %s ended by signal %d" % (self.name, " ".join(cmd), -status))
        if collect:
            self.collect_cheques()
        return status

    def collect_cheques(self):
        """Takes the cheque printer's output away for the count of the
        numbers: the printer file, and what the menu kept of it among its
        printouts (a menu started after a run keeps its printer files)."""
        cheque_file = self.printers + "CHEQUES.PRN"
        kept = self.data + "PRINTOUTS"
        files = [cheque_file]
        if os.path.isdir(kept):
            for folder in sorted(os.listdir(kept)):
                files.append(os.path.join(kept, folder, "CHEQUES.PRN"))
        for name in files:
            if os.path.isfile(name):
                with open(name, "rb") as f:
                    self.cheques.append(f.read())
                os.remove(name)

    def payrun(self, keys, **kw):
        return self.run([self.handover], keys, **kw)

    def menu_payroll(self, keys):
        """A run as the clerk starts it: the menu gives the cheque number
        after the last one used."""
        return self.run([self.handover, "--once", "payroll"], keys, program_name="paymenu")

    def committed(self):
        return not os.path.exists(self.path("PAY")) and not os.path.exists(self.path("PRE"))

    def numbers_on_forms(self):
        numbers = []
        for out in self.cheques:
            numbers += [int(n) for n in CHEQUE_NUMBER.findall(out)]
        return numbers

    def check_numbers(self):
        n = self.numbers_on_forms()
        if len(set(n)) != len(n):
            dup = sorted({x for x in n if n.count(x) > 1})
            self.counts.bad("reused", "%s: %s" % (self.name, dup[:5]))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.clean()

    def clean(self):
        subprocess.run(["chattr", "-R", "-i", self.root], capture_output=True)
        shutil.rmtree(self.root, ignore_errors=True)
        shutil.rmtree(self.printers, ignore_errors=True)


class Base:
    """The demo company, written once, and what an undisturbed run with the
    same keys and hand-over members leaves."""

    def __init__(self, work):
        self.work = work
        self.data = os.path.join(work, "base") + "/"
        subprocess.run([program("paydata"), "demo", self.data], check=True, capture_output=True,
                       env=ENV)
        self.handover = read_handover(self.data + "HANDOVER.TXT")
        os.remove(self.data + "HANDOVER.TXT")
        self.references = {}
        self.duration = {}
        self.lock = threading.Lock()
        for keys in (b"yP", b"yxP"):
            start = time.monotonic()
            self.reference(keys)
            self.duration[keys] = time.monotonic() - start

    def reference(self, keys, members=None):
        members = members or {}
        key = (keys, tuple(sorted(members.items())))
        with self.lock:
            if key not in self.references:
                counts = Counts()
                with Trial(self, counts, "reference %r %r" % key, **members) as t:
                    status = t.payrun(keys)
                    if status != 0 or not t.committed() or counts.n["crashes"] or counts.n["hangs"]:
                        sys.exit("the undisturbed run %r failed: %r" % (key, status))
                    self.references[key] = t.files()
            return self.references[key]


# ---------------------------------------------------------------- checks


def refused_changed_nothing(t, before, what):
    after = t.files()
    if after != before:
        diff = sorted(k for k in set(after) | set(before) if after.get(k) != before.get(k))
        t.counts.bad("changed", "%s: %s changed %s" % (t.name, what, diff))
    t.counts.temps_left += len(t.temps())


def settle_and_check(t, base, before, keys, finish_keys=b"k", menu_keys=b"yP"):
    """After a run a fault stopped: the next start of payrun finishes a
    journal (its one key may not come: the commit is finished before it is
    asked for); the company must then be as before or as the undisturbed run
    leaves it, and when it is as before, the menu's run must pay it with new
    cheque numbers."""
    journal = os.path.exists(t.path("JNL"))
    if journal:
        t.payrun(finish_keys)
        t.counts.outcomes["journal finished"] += 1
    if os.path.exists(t.path("JNL")):
        t.counts.bad("inconsistent", "%s: the journal is still there after the next start" % t.name)
        return
    now = t.files()
    t.counts.temps_left += len(t.temps())
    reference = base.reference(keys, t.members)
    as_before = all(now.get(k) == before.get(k) for k in before if not k.endswith((".CHK", ".LCN")))
    as_before = as_before and set(now) - {ACCOUNT + ".CHK", ACCOUNT + ".LCN"} <= set(before)
    if now == reference:
        if not journal:
            t.counts.outcomes["as after"] += 1
    elif as_before:
        t.counts.outcomes["as before"] += 1
        # The next start with the same hand-over file changes nothing (it
        # is refused when its number was used); the menu's run pays.
        t.payrun(b"k")
        if t.files() != now:
            t.counts.bad("changed", "%s: the run after the stop changed files" % t.name)
        t.menu_payroll(menu_keys)
        if not t.committed():
            t.counts.bad("inconsistent", "%s: the menu's run after the stop did not pay" % t.name)
    else:
        diff = sorted(k for k in set(now) | set(reference) if now.get(k) != reference.get(k))
        t.counts.bad("inconsistent", "%s: neither as before nor as after (%s)" % (t.name, diff))
    t.check_numbers()
    check_temps_removed(t)


def check_temps_removed(t):
    """The temporary files a stopped replace left go with the next program
    that holds the company (a refused run is enough): all but the ledger
    file's, which another company of the folder may be writing."""
    if t.temps():
        t.payrun(b"k")
    left = [f for f in t.temps() if not LEDGER_TEMP.match(f)]
    if left:
        t.counts.bad("temps", "%s: %s" % (t.name, left))


# ---------------------------------------------------------------- mutations

INTERESTING = [b"", b"0", b"-1", b"1e308", b"-0.005", b"99999999999", b"abc", b"\x00", b"\xff\xfe",
               b"02/30/1989", b"13/01/1989", b"06/30/1990", b"00000", b"99999", b"  ", b"x" * 300,
               b"\"", b"\\", b"\\x", b"1.5", b"nan", b"inf"]


def mutate_text(rng, data, keep=()):
    lines = data.split(b"\n")
    for _ in range(rng.randint(1, 4)):
        op = rng.randrange(9)
        i = rng.randrange(len(lines)) if lines else 0
        if lines and any(lines[i].startswith(k) for k in keep):
            continue
        if op == 0 and lines and lines[i]:
            b = bytearray(lines[i])
            b[rng.randrange(len(b))] = rng.randrange(256)
            lines[i] = bytes(b)
        elif op == 1 and lines and b"=" in lines[i]:
            name, _ = lines[i].split(b"=", 1)
            v = rng.choice(INTERESTING)
            lines[i] = name + b"=" + (v if rng.random() < 0.5 else b'"' + v + b'"')
        elif op == 2 and lines:
            del lines[i]
        elif op == 3 and lines:
            lines.insert(i, lines[i])
        elif op == 4:
            lines.insert(i, rng.choice([b"", b"Bogus=1", b"=", b"NoEquals", b" "]))
        elif op == 5 and lines:
            lines[i] = lines[i][: rng.randrange(len(lines[i]) + 1)]
        elif op == 6:
            lines = [l + b"\r" for l in lines]
        elif op == 7 and lines:
            lines[i] = lines[i] + bytes(rng.randrange(256) for _ in range(rng.randint(1, 8)))
        else:
            lines.append(b"x" * rng.choice([10, 70000]))
    return b"\n".join(lines)


def mutate_file(rng, path):
    """One of: bytes flipped, cut short, a piece appended, removed, a
    folder or a huge file in its place, records swapped."""
    if os.path.isdir(path):
        return "a folder already"
    op = rng.randrange(8)
    exists = os.path.isfile(path)
    data = open(path, "rb").read() if exists else b""
    if op == 0 and data:
        b = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            b[rng.randrange(len(b))] = rng.randrange(256)
        data = bytes(b)
    elif op == 1 and data:
        data = data[: rng.randrange(len(data))]
    elif op == 2:
        data += bytes(rng.randrange(256) for _ in range(rng.randint(1, 120)))
    elif op == 3:
        if exists:
            os.remove(path)
        return "removed"
    elif op == 4:
        if exists:
            os.remove(path)
        os.mkdir(path)
        return "a folder"
    elif op == 5:
        data = b"\0" * rng.choice([1, 4096, 1 << 20])
    elif op == 6 and len(data) > 2:
        i, j = sorted(rng.sample(range(len(data)), 2))
        data = data[:i] + data[j:] + data[i:j]
    else:
        data = bytes(rng.randrange(256) for _ in range(rng.randint(0, 40))) + data
    with open(path, "wb") as f:
        f.write(data)
    return "mutated"


REFUSING_KEYS = [b"n", b"", b"k", b"kk", b"Pn", b"\x1bn", b"x\x1b"]
CONFIRMING_KEYS = [b"yP", b"yxP"]


def check_confirmed(t, before, journal_planted=False):
    """A confirmed run over bad data: paid whole (a journal it left is
    finished by the next start), or not paid and nothing stored but its
    cheques."""
    if os.path.exists(t.path("JNL")) and not journal_planted:
        t.payrun(b"k")
        if os.path.exists(t.path("JNL")):
            t.counts.bad("inconsistent", "%s: the journal is still there after the next start" % t.name)
            return
    if not t.committed():
        now = t.files()
        free = (ACCOUNT + ".CHK", ACCOUNT + ".LCN")
        changed = sorted(k for k in set(now) | set(before)
                         if k not in free and now.get(k) != before.get(k))
        if changed:
            t.counts.bad("inconsistent", "%s: not paid but changed %s" % (t.name, changed))
    t.check_numbers()


def run_with_random_keys(t, rng, journal_planted=False):
    """Runs payrun with keys that refuse or confirm the run, chosen at
    random, and checks the company as either leaves it."""
    keys = rng.choice(REFUSING_KEYS + CONFIRMING_KEYS)
    before = t.files()
    t.payrun(keys)
    if keys in REFUSING_KEYS:
        refused_changed_nothing(t, before, "a refused run")
    else:
        check_confirmed(t, before, journal_planted=journal_planted)


def handover_trial(base, seed):
    rng = random.Random(seed)
    c = Counts()
    with Trial(base, c, "hand-over %d" % seed) as t:
        data = open(t.handover, "rb").read()
        # DataPath and ProgramPath stay: the trial must not reach files
        # outside its folder.
        keep = (b"DataPath=", b"ProgramPath=")
        special = rng.random()
        if special < 0.02:
            os.remove(t.handover)
            os.mkfifo(t.handover)
        elif special < 0.04:
            os.remove(t.handover)
            os.mkdir(t.handover)
        else:
            with open(t.handover, "wb") as f:
                f.write(mutate_text(rng, data, keep))
        run_with_random_keys(t, rng)
    return c


def company_trial(base, seed):
    rng = random.Random(seed)
    c = Counts()
    with Trial(base, c, "company file %d" % seed) as t:
        targets = STORED + ["GL", "WRK", "BAK"]
        what = []
        for _ in range(rng.choice([1, 1, 1, 2, 3])):
            ext = rng.choice(targets)
            what.append((ext, mutate_file(rng, t.path(ext))))
        t.name += " (%s)" % ", ".join("%s %s" % w for w in what)
        run_with_random_keys(t, rng, journal_planted=any(e == "JNL" for e, _ in what))
    return c


CSV_KINDS = ["EMP", "YTD", "PAY", "PRE", "KEY", "TAX", "CHK", "NET", "DPT"]


def mutate_csv(rng, data):
    rows = data.split(b"\n")
    for _ in range(rng.randint(1, 3)):
        op = rng.randrange(7)
        i = rng.randrange(len(rows))
        cells = rows[i].split(b",")
        if op == 0:
            cells[rng.randrange(len(cells))] = rng.choice(INTERESTING + [b"131072", b"0.005",
                                                                         b"1e11", b"-0", b"12.345"])
            rows[i] = b",".join(cells)
        elif op == 1:
            del cells[rng.randrange(len(cells))]
            rows[i] = b",".join(cells)
        elif op == 2:
            rows.insert(i, rows[i])
        elif op == 3:
            del rows[i]
        elif op == 4:
            rows[i] = rows[i] + b',"unterminated'
        elif op == 5:
            rows.insert(i, b"")
        else:
            b = bytearray(rows[i] or b" ")
            b[rng.randrange(len(b))] = rng.randrange(256)
            rows[i] = bytes(b)
    return b"\n".join(rows)


def csv_trial(base, seed):
    rng = random.Random(seed)
    c = Counts()
    with Trial(base, c, "csv import %d" % seed) as t:
        kind = rng.choice(CSV_KINDS)
        csv = os.path.join(t.root, "in.csv")
        t.run(["export", "--account", ACCOUNT, t.data, kind, csv], program_name="paydata")
        data = open(csv, "rb").read() if os.path.exists(csv) else b""
        with open(csv, "wb") as f:
            f.write(mutate_csv(rng, data))
        t.name += " (%s)" % kind
        before = t.files(everything=True)
        status = t.run(["import", "--account", ACCOUNT, t.data, kind, csv], program_name="paydata")
        if status not in (0, None):
            after = t.files(everything=True)
            if after != before:
                diff = sorted(k for k in set(after) | set(before) if after.get(k) != before.get(k))
                c.bad("changed", "%s: a refused import changed %s" % (t.name, diff))
        elif status == 0:
            # Whatever was imported, a run refused at the confirmation stores
            # nothing.
            before = t.files()
            t.payrun(b"n")
            refused_changed_nothing(t, before, "a run after the import")
    return c


def end_of_input_trials(base):
    """The keys end at every prompt: payrun with and without the year-end
    reminder, refused by its check, finishing a journal; the menu; the
    forms."""
    c = Counts()
    scripts = [
        ("payrun", {}, b"yxxP"),
        ("payrun, November", {"PayDate": "11/17/1989", "PeriodEndingDate": "11/10/1989"}, b"PyxxP"),
        ("payrun, an unknown employee", {}, b"kk"),
    ]
    for name, members, keys in scripts:
        for n in range(len(keys) + 1):
            with Trial(base, c, "end of input, %s, after %r" % (name, keys[:n]), **members) as t:
                if "unknown" in name:
                    pay = open(t.path("PAY"), "r+b")
                    pay.write(b"9999")
                    pay.close()
                before = t.files()
                t.payrun(keys[:n])
                if b"y" not in keys[:n] or "unknown" in name:
                    refused_changed_nothing(t, before, "a run ended by its keys")
                else:
                    # In November the menu asks first about its pay date, months
                    # after the last one paid; then the run's reminder.
                    settle_and_check(t, base, before, keys[:n] + b"P" * (not keys[:n].endswith(b"P")),
                                     menu_keys=b"yxyP" if members else b"yP")
    for label, args, keys in [
        ("menu", [], b"1\n"),
        ("menu", [], b"x\n2\n"),
        ("quarter forms", ["--once", "quarter"], b"2xP"),
        ("year-end forms", ["--once", "year"], b"\rxP\x1b[B\r\x1b[B\rxP\x1b[B\r\x1b[B\r\x1b[B\r\x1b[B\r"),
        ("earnings report", ["--once", "earnings"], b""),
    ]:
        for n in range(len(keys) + 1):
            with Trial(base, c, "end of input, %s, after %r" % (label, keys[:n]),
                       ChequeNumber="01000") as t:
                # No key here confirms a pay run, and the forms only read.
                before = t.files()
                t.run([t.handover] + args, keys[:n], program_name="paymenu")
                refused_changed_nothing(t, before, "a run ended by its keys")
    return c


def unwritable_trials(base):
    """Each file a run writes, and the data folder, made immutable (chattr
    +i: root too is refused) or read-only (running as nobody): the check
    refuses the run, which changes nothing."""
    c = Counts()
    probe = tempfile.NamedTemporaryFile(dir=base.work, delete=False)
    probe.close()
    chattr = subprocess.run(["chattr", "+i", probe.name], capture_output=True).returncode == 0
    subprocess.run(["chattr", "-i", probe.name], capture_output=True)
    os.remove(probe.name)
    setpriv = shutil.which("setpriv") and os.geteuid() == 0
    if not chattr:
        c.skipped.append("immutable files: chattr +i does not work on %s" % base.work)
    if not setpriv:
        c.skipped.append("read-only files: not root or no setpriv to run as nobody")
    targets = [e for e in STORED if e != "JNL"] + ["GL", "WRK", "BAK", "HANDOVER", ""]
    for ext in targets:
        for how in ("immutable", "read-only"):
            if (how == "immutable" and not chattr) or (how == "read-only" and not setpriv):
                continue
            with Trial(base, c, "%s %s" % (how, ext or "data folder")) as t:
                target = t.handover if ext == "HANDOVER" else t.path(ext) if ext else t.data
                if ext and not os.path.exists(target):
                    with open(target, "wb"):
                        pass
                if how == "immutable":
                    subprocess.run(["chattr", "+i", target], check=True)
                    before = t.files()
                    t.payrun(b"kyP")
                    subprocess.run(["chattr", "-i", target], check=True)
                else:
                    for top in (t.root, t.printers):
                        for d, _, fs in os.walk(top):
                            os.chown(d, 65534, 65534)
                            for f in fs:
                                os.chown(os.path.join(d, f), 65534, 65534)
                    os.chmod(target, 0o555 if not ext else 0o444)
                    before = t.files()
                    t.run([t.handover], b"kyP", as_nobody=True)
                if t.committed():
                    c.bad("uncaught", "%s: the run was paid" % t.name)
                refused_changed_nothing(t, before, "a run with an unwritable file")
    return c


def full_disk_trial(base, point, printers=False):
    c = Counts()
    c.disk_points = 1
    where = " of the printers" if printers else ""
    with Trial(base, c, "full disk at write %d%s" % (point, where)) as t:
        before = t.files()
        env = {"FAULT_AT": str(point), "FAULT_DIR": t.printers if printers else t.root + "/",
               "FAULT_PROGRAM": "payrun", "LD_PRELOAD": SHIM}
        # Keys for the off-line prompts a full printer file brings: each
        # retry fails again, Esc stops.
        t.payrun(b"yP" + (b"x\x1b" if printers else b""), env=env)
        settle_and_check(t, base, before, b"yP", b"k" if point % 2 else b"")
    return c


def kill_trial(base, seed):
    rng = random.Random(seed)
    c = Counts()
    keys = rng.choice([b"yP", b"yP", b"yxP"])
    duration = base.duration[keys]
    # Half of them in the last part of the run, where the cheques and the
    # commit are.
    delay = rng.uniform(0.0 if rng.random() < 0.5 else duration * 0.6, duration * 1.05)
    c.kills = 1
    with Trial(base, c, "kill %d after %.3f s of %.3f s" % (seed, delay, duration)) as t:
        before = t.files()
        t.payrun(keys, kill_after=delay)
        settle_and_check(t, base, before, keys, rng.choice([b"k", b""]))
    return c


def count_writes(base, printers=False):
    c = Counts()
    with Trial(base, c, "counting writes") as t:
        count_file = os.path.join(base.work, "count%s.txt" % ("p" if printers else ""))
        env = {"FAULT_AT": "0", "FAULT_DIR": t.printers if printers else t.root + "/",
               "FAULT_PROGRAM": "payrun", "FAULT_COUNT": count_file, "LD_PRELOAD": SHIM}
        status = t.payrun(b"yP", env=env)
        if status != 0 or c.n["crashes"]:
            sys.exit("the counting run failed: %r %s" % (status, c.examples))
        return int(open(count_file).read().strip() or 0)


# ---------------------------------------------------------------- two at once


def in_parallel(*calls):
    """Runs each (delay, function) on a thread of its own, the function
    after its delay; their results in order."""
    def later(delay, fn):
        time.sleep(delay)
        return fn()
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(calls)) as pool:
        futures = [pool.submit(later, d, fn) for d, fn in calls]
        return [f.result() for f in futures]


def control_records(files):
    key = files.get(ACCOUNT + ".KEY", b"")
    return [key[i:i + 12] for i in range(0, len(key), 12)]


def race_trial(base, seed):
    """Two runs of one company started together, each from a hand-over file
    of its own with the same first cheque number (two terminals, two menus)
    and printers of its own: one pays, the other changes nothing, and no
    cheque number is printed twice."""
    rng = random.Random(seed)
    c = Counts()
    keys = rng.choice(CONFIRMING_KEYS)
    with Trial(base, c, "two runs together %d" % seed) as t:
        lines = read_handover(t.handover)
        handovers = []
        for side in ("a", "b"):
            h = os.path.join(t.root, side + ".TXT")
            t.write_handover(set_members(lines, ReportPrinterDevice=t.printers + side + "_REPORT.PRN",
                                         ChequePrinterDevice=t.printers + side + "_CHEQUES.PRN"))
            os.rename(t.handover, h)
            handovers.append(h)
        gap = rng.choice([0.0, 0.0, rng.uniform(0, 0.05), rng.uniform(0, base.duration[keys])])
        in_parallel((0.0, lambda: t.run([handovers[0]], keys)),
                    (gap, lambda: t.run([handovers[1]], keys)))
        printed = 0
        for side in ("a", "b"):
            cheque_file = t.printers + side + "_CHEQUES.PRN"
            if os.path.isfile(cheque_file):
                with open(cheque_file, "rb") as f:
                    out = f.read()
                t.cheques.append(out)
                printed += bool(CHEQUE_NUMBER.search(out))
        if printed > 1:
            c.bad("both", "%s: both runs printed cheques" % t.name)
        t.check_numbers()
        now = t.files()
        reference = base.reference(keys)
        if now != reference:
            diff = sorted(k for k in set(now) | set(reference) if now.get(k) != reference.get(k))
            c.bad("inconsistent", "%s: not as one undisturbed run leaves it (%s)" % (t.name, diff))
    return c


def import_during_run_trial(base, seed):
    """paydata import of the payroll file, with one entry more, at a random
    moment of a run: refused while the run holds the company (the run pays
    as if alone), or before it (the run pays the imported entries) or after
    it (the imported file waits for the next run). Never lost, never a
    control count without its file."""
    rng = random.Random(seed)
    c = Counts()
    keys = b"yP"
    with Trial(base, c, "import during a run %d" % seed) as t:
        csv = os.path.join(t.root, "pay.csv")
        t.run(["export", "--account", ACCOUNT, t.data, "PAY", csv], program_name="paydata")
        rows = open(csv, "rb").read().rstrip(b"\n").split(b"\n")
        rows.append(rows[1])  # the first entry once more
        with open(csv, "wb") as f:
            f.write(b"\n".join(rows) + b"\n")
        imported = len(rows) - 1
        delay = rng.uniform(0, base.duration[keys] * 1.2)
        _, status = in_parallel(
            (0.0, lambda: t.payrun(keys)),
            (delay, lambda: t.run(["import", "--account", ACCOUNT, t.data, "PAY", csv],
                                  program_name="paydata", collect=False)))
        t.name += " (import after %.3f s: %r)" % (delay, status)
        if os.path.exists(t.path("JNL")):
            t.payrun(b"k")
        now = t.files()
        pay = now.get(ACCOUNT + ".PAY", b"")
        count = int(control_records(now)[1][:6] or b"0")
        if count * 217 != len(pay):
            c.bad("inconsistent", "%s: the control file counts %d entries, the payroll file holds "
                  "%d bytes" % (t.name, count, len(pay)))
        reference = base.reference(keys)
        voucher = lambda files: int(control_records(files)[3][:6])
        if status == 1:
            if now != reference:
                c.bad("inconsistent", "%s: refused, yet not as the run alone leaves it" % t.name)
        elif status == 0 and pay:
            if count != imported:
                c.bad("inconsistent", "%s: the import after the run is lost" % t.name)
        elif status == 0:
            if voucher(now) != voucher(reference) + 1:
                c.bad("inconsistent", "%s: the import before the run was not paid" % t.name)
        else:
            c.bad("inconsistent", "%s: the import ended with %r" % (t.name, status))
        t.check_numbers()
    return c


# ---------------------------------------------------------------- special files

# What each program reads; each file in turn a pipe and a link to /dev/zero.
SPECIAL_CASES = [
    ("payrun", lambda t: [t.handover], b"kk",
     ["KEY", "EMP", "YTD", "PAY", "PRE", "TAX", "CHK", "DPT", "LCN", "JNL", "WRK", "BAK", "NET",
      "GL"]),
    ("taxforms", lambda t: [t.handover], b"1kk", ["KEY", "EMP", "YTD", "TAX"]),
    ("paymenu", lambda t: [t.handover, "--once", "payroll"], b"kk", ["KEY", "LCN", "CHK"]),
    ("paydata", lambda t: ["preview", t.handover], b"", ["KEY", "DPT", "LCN", "CHK", "TAX"]),
    ("paydata", lambda t: ["show", t.special], b"", ["KEY", "EMP", "YTD", "CHK", "NET", "DPT"]),
    ("paydata", lambda t: ["export", "--account", ACCOUNT, t.data, t.special_kind], b"",
     ["KEY", "EMP", "YTD", "PAY", "CHK", "DPT"]),
]


def special_file_trials(base, case):
    program_name, args, keys, targets = SPECIAL_CASES[case]
    c = Counts()
    for ext in targets:
        for how in ("a pipe", "/dev/zero"):
            with Trial(base, c, "%s with %s %s" % (program_name, ext, how), ReportSelector=1) as t:
                t.special = t.path(ext)
                t.special_kind = ext
                if os.path.exists(t.special):
                    os.remove(t.special)
                if how == "a pipe":
                    os.mkfifo(t.special)
                else:
                    os.symlink("/dev/zero", t.special)
                before = t.files()
                t.run(args(t), keys, program_name=program_name, timeout=SPECIAL_TIMEOUT)
                refused_changed_nothing(t, before, "a program with %s in place of %s" % (how, ext))
    return c


def printer_file_trials(base):
    """paydata print of a printer file that is a pipe or /dev/zero, and of
    one that is its own output."""
    c = Counts()
    with Trial(base, c, "paydata print") as t:
        prn = t.printers + "REPORT.PRN"
        for how in ("a pipe", "/dev/zero", "its own output"):
            if os.path.lexists(prn):
                os.remove(prn)
            if how == "a pipe":
                os.mkfifo(prn)
            elif how == "/dev/zero":
                os.symlink("/dev/zero", prn)
            else:
                prn = t.printers + "REPORT.pdf"
                with open(prn, "wb") as f:
                    f.write(b"ONE\r\n")
            out = prn if how == "its own output" else t.printers + "out.pdf"
            status = t.run(["print", "--handover", t.handover, prn, out], program_name="paydata",
                           timeout=SPECIAL_TIMEOUT)
            if status != 1 or (how == "its own output" and open(prn, "rb").read() != b"ONE\r\n"):
                c.bad("changed", "paydata print of %s ended with %r" % (how, status))
    return c


# ---------------------------------------------------------------- main


def build():
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_CXX_COMPILER=g++",
                    "-DCMAKE_BUILD_TYPE=Debug", "-DPAYROLL_SANITIZE=ON", "-DPAYROLL_WERROR=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "-j", "6", "--target", "payrun", "paydata",
                    "paymenu", "taxforms"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cc", "-shared", "-fPIC", "-O1", "-Wall", "-Wextra", "-o", SHIM,
                    os.path.join(ROOT, "tests", "faults", "full_disk.c"), "-ldl"], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--seed", type=int, default=1989)
    ap.add_argument("--scale", type=float, default=1.0, help="fewer (0.1) or more (2) random trials")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--no-build", action="store_true")
    args = ap.parse_args()
    if not args.no_build:
        print("Building the sanitizer build in build-test/ and the full-disk shim...", flush=True)
        build()
    work = tempfile.mkdtemp(prefix="payroll_faults.")
    os.chmod(work, 0o755)  # the read-only trials run as nobody
    started = time.monotonic()
    total = Counts()
    try:
        base = Base(work)
        print("Reference runs: %.2f s (yP), %.2f s (yxP)" % (base.duration[b"yP"],
                                                             base.duration[b"yxP"]), flush=True)
        writes = count_writes(base)
        printer_writes = count_writes(base, printers=True)
        scale = lambda n: max(1, int(n * args.scale))
        rng = random.Random(args.seed)
        seeds = lambda n: [rng.randrange(1 << 30) for _ in range(scale(n))]
        printer_points = sorted(set(rng.randrange(1, printer_writes + 1) for _ in range(scale(60))))
        groups = [
            ("mutated hand-over files", [(handover_trial, (base, s)) for s in seeds(1500)]),
            ("mutated company files", [(company_trial, (base, s)) for s in seeds(2500)]),
            ("mutated CSV imports", [(csv_trial, (base, s)) for s in seeds(800)]),
            ("the end of the keys at every prompt", [(end_of_input_trials, (base,))]),
            ("read-only and immutable files", [(unwritable_trials, (base,))]),
            ("a full disk at each of the %d writes of a run" % writes,
             [(full_disk_trial, (base, n)) for n in range(1, writes + 1)]),
            ("a full disk at %d of the %d printer writes" % (len(printer_points), printer_writes),
             [(full_disk_trial, (base, n, True)) for n in printer_points]),
            ("kills with SIGKILL", [(kill_trial, (base, s)) for s in seeds(500)]),
            ("two runs of one company started together", [(race_trial, (base, s)) for s in seeds(60)]),
            ("an import during a run", [(import_during_run_trial, (base, s)) for s in seeds(60)]),
            ("a pipe or /dev/zero for each file a program reads",
             [(special_file_trials, (base, k)) for k in range(len(SPECIAL_CASES))] +
             [(printer_file_trials, (base,))]),
        ]
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for label, jobs in groups:
                t0 = time.monotonic()
                part = Counts()
                for f in concurrent.futures.as_completed([pool.submit(fn, *a) for fn, a in jobs]):
                    part.add(f.result())
                total.add(part)
                print("%-55s %5d runs  %6.1f s  %s" % (
                    label, part.n["runs"], time.monotonic() - t0,
                    " ".join("%s=%d" % (k, v) for k, v in part.n.items() if k != "runs" and v)),
                    flush=True)
    finally:
        subprocess.run(["chattr", "-R", "-i", work], capture_output=True)
        shutil.rmtree(work, ignore_errors=True)
    print()
    print("%d kills, %d full-disk points, in %.0f s" % (total.kills, total.disk_points,
                                                       time.monotonic() - started))
    print("the runs they stopped: %s" % ", ".join("%d %s" % (v, k) for k, v in total.outcomes.items()))
    for k, label in Counts.NAMES:
        print("%8d  %s" % (total.n[k], label))
    if total.temps_left:
        print("(%d temporary files of an interrupted replace were left in a data folder)"
              % total.temps_left)
    for s in total.skipped:
        print("skipped: " + s)
    for e in total.examples:
        print("  " + e)
    bad = sum(v for k, v in total.n.items() if k != "runs")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
