// programs_bench [--rounds N] [--work DIR]: the whole programs against the
// floor of the bytes they move.
//
// It builds the 500-employee company of bench_company.h, then for N paired
// rounds (11 unless said otherwise, at least 9) times by the wall clock:
//
//   payrun             the run of 10/27/1989 on a fresh copy of the company:
//                      the register, the payroll pages and 500 cheques to
//                      printer files, the update of the company files
//   taxforms year-end  the W-2 forms, the W-3, the DE-43 and the 940 of the
//                      company after that run
//   taxforms earnings  the quarter and year-to-date earnings report
//
// and beside each its floor: io_floor moving the same bytes with plain
// buffered whole-file I/O (the files the program reads, the files it
// writes as often as it writes them, printer files of the sizes it
// printed). The order within a pair alternates from round to round. Every
// round of a program is checked against the first, untimed one (exit
// status, control counts, cheque history, printer file sizes), so that a
// run that broke never counts as fast. It prints the medians, their ratio
// and the peak resident size of payrun.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_company.h"
#include "bench/child_process.h"
#include "files/company.h"
#include "files/control.h"
#include "frame/common.h"
#include "frame/numbers.h"

namespace payroll::bench {

namespace {

namespace fs = std::filesystem;

struct Programs {
  std::string payrun = PAYRUN_PROGRAM;
  std::string taxforms = TAXFORMS_PROGRAM;
  std::string floor = IO_FLOOR_PROGRAM;
  std::string menu = MENU_STAND_IN_PROGRAM;
};

// The bench's folder: the company as built (base), the company after the
// measured pay run (yearend), the copy every round works on (run), the
// menu program, the keys, the floor plans and the screen logs.
struct Work {
  explicit Work(fs::path root) : root(std::move(root)) {}
  fs::path root;
  std::string Dir(const char* name) const { return (root / name).string() + "/"; }
  std::string File(const char* name) const { return (root / name).string(); }
};

std::uintmax_t SizeOf(const std::string& name) {
  std::error_code ec;
  const std::uintmax_t n = fs::file_size(name, ec);
  return ec ? 0 : n;
}

void WriteText(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + name);
}

// A fresh copy of the company in DIR/run, its dirty pages flushed.
void FreshCopy(const Work& work, const char* from) {
  const fs::path run = work.root / "run";
  fs::remove_all(run);
  fs::copy(work.root / from, run, fs::copy_options::recursive);
  SyncFileSystem(run.string());
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// What the first run of a program left, for checking the later ones.
struct PayrunResult {
  ControlRecord two, three, four;
  std::uintmax_t cheques = 0, report = 0, cheque_printer = 0;
  bool input_left = false;
  bool operator==(const PayrunResult&) const = default;
};

PayrunResult PayrunResultOf(const CompanyFiles& files, const CommonBlock& block) {
  PayrunResult r;
  r.two = files.ReadControlRecord(2);
  r.three = files.ReadControlRecord(3);
  r.four = files.ReadControlRecord(4);
  r.cheques = SizeOf(files.FileName(CompanyFile::kChequeHistory));
  r.report = SizeOf(block.ReportPrinterDevice);
  r.cheque_printer = SizeOf(block.ChequePrinterDevice);
  r.input_left = files.Exists(CompanyFile::kPayroll) || files.Exists(CompanyFile::kPrepaid);
  return r;
}

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

void RequireExit(const ChildRun& r, const std::string& what, const std::string& log) {
  Require(r.exit_status == 0 && r.signal == 0,
          what + " ended with status " + std::to_string(r.exit_status) +
              (r.signal ? ", signal " + std::to_string(r.signal) : "") + "; see " + log);
}

// The floor of payrun: the files it reads (the cheque history for its
// highest cheque number), then the files it writes, as often as it writes
// them and of the sizes the run left (after; before is the company as it
// was). The work copies are written twice: with the records the cheques
// leave, before the commit, and refreshed from the new masters in the
// commit.
std::string PayrunFloorPlan(const CompanyFiles& after, const CompanyFiles& before,
                            const std::string& handover, const CommonBlock& block) {
  const std::string stem = block.AccountNumber + ".";
  std::ostringstream plan;
  auto write = [&](const std::string& name, const std::string& path) {
    plan << "write " << name << " " << SizeOf(path) << "\n";
  };
  auto write_file = [&](CompanyFile f) { write(stem + std::string(ExtensionOf(f)), after.FileName(f)); };
  auto work_copies = [&] {
    plan << "write " << stem << "BAK " << SizeOf(after.FileName(CompanyFile::kYtd)) << "\n"
         << "write " << stem << "WRK " << SizeOf(after.FileName(CompanyFile::kEmployee)) << "\n";
  };
  const std::string handover_name = fs::path(handover).filename().string();
  plan << "read " << handover_name << "\n";
  for (CompanyFile f : {CompanyFile::kControl, CompanyFile::kEmployee, CompanyFile::kYtd,
                        CompanyFile::kPayroll, CompanyFile::kPrepaid, CompanyFile::kTaxAccumulator,
                        CompanyFile::kDepartment, CompanyFile::kChequeHistory})
    plan << "read " << stem << ExtensionOf(f) << "\n";
  write(fs::path(block.ReportPrinterDevice).filename().string(), block.ReportPrinterDevice);
  write(fs::path(block.ChequePrinterDevice).filename().string(), block.ChequePrinterDevice);
  plan << "append " << stem << "CHK "
       << SizeOf(after.FileName(CompanyFile::kChequeHistory)) -
              SizeOf(before.FileName(CompanyFile::kChequeHistory))
       << "\n";
  work_copies();
  write_file(CompanyFile::kNetPay);
  write(fs::path(after.LedgerFileName()).filename().string(), after.LedgerFileName());
  for (CompanyFile f : {CompanyFile::kYtd, CompanyFile::kEmployee, CompanyFile::kTaxAccumulator,
                        CompanyFile::kControl})
    write_file(f);
  work_copies();
  write_file(CompanyFile::kDepartment);
  plan << "remove " << stem << "PAY\nremove " << stem << "PRE\n";
  write(handover_name, handover);
  return plan.str();
}

// A run of taxforms and the reads of its floor.
struct TaxformsRun {
  const char* name;
  const char* handover;  // in the company's folder
  const char* printer;
  double selector;
  std::string keys;
  int reports;  // reports that read the control, employee and year-to-date files
};

std::string TaxformsFloorPlan(const TaxformsRun& t, const CommonBlock& block,
                              std::uintmax_t printed, std::uintmax_t handover_size) {
  const std::string stem = block.AccountNumber + ".";
  std::ostringstream plan;
  plan << "read " << t.handover << "\nread " << stem << "KEY\nread " << stem << "TAX\n";
  for (int k = 0; k < t.reports; ++k)
    plan << "read " << stem << "KEY\nread " << stem << "EMP\nread " << stem << "YTD\n";
  plan << "write " << t.printer << " " << printed << "\nwrite " << t.handover << " "
       << handover_size << "\n";
  return plan.str();
}

// One program of the table with its floor.
struct Measured {
  std::string name;
  std::function<ChildRun()> program;  // a fresh copy, the run and its check
  std::function<ChildRun()> floor;
  std::vector<double> program_ms = {};
  std::vector<double> floor_ms = {};
  long peak_kib = 0;
};

// Program and floor alternate which goes first from round to round.
void TimeRounds(std::vector<Measured>& table, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (Measured& m : table) {
      for (int k = 0; k < 2; ++k) {
        if ((k + round) % 2 == 0) {
          const ChildRun r = m.program();
          m.program_ms.push_back(r.wall_ms);
          m.peak_kib = std::max(m.peak_kib, r.peak_resident_kib);
        } else {
          m.floor_ms.push_back(m.floor().wall_ms);
        }
      }
    }
  }
}

void PrintTable(const std::vector<Measured>& table, int rounds) {
  std::printf("\n%-20s %10s %16s %7s\n", "program", "median ms", "floor median ms", "ratio");
  for (const Measured& m : table) {
    const double p = Median(m.program_ms), f = Median(m.floor_ms);
    std::printf("%-20s %10.1f %16.1f %7.1f\n", m.name.c_str(), p, f, p / f);
  }
  std::printf("\npayrun peak resident size: %.1f MiB (the largest of %d rounds)\n",
              static_cast<double>(table[0].peak_kib) / 1024.0, rounds);
}

int Main(int argc, char** argv) {
  int rounds = 11;
  fs::path root = BENCH_WORK_DIR;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--rounds" && a + 1 < argc) {
      rounds = std::atoi(argv[++a]);
    } else if (arg == "--work" && a + 1 < argc) {
      root = argv[++a];
    } else {
      std::cerr << "usage: programs_bench [--rounds N] [--work DIR]\n";
      return 2;
    }
  }
  if (rounds < 9) {
    std::cerr << "programs_bench: at least 9 rounds make a median worth printing\n";
    return 2;
  }
  const Programs programs;
  const Work work(fs::absolute(root));
  const std::string load_before = LoadAverage();

  fs::remove_all(work.root);
  for (const char* d : {"menu", "keys", "plans", "logs"}) fs::create_directories(work.root / d);
  fs::create_symlink(programs.menu, work.root / "menu" / "1989MENU.EXE");
  // A clerk's keys: "y" confirms the register, "P" prints the cheques with
  // no alignment test. At the year-end menu: Enter on the W-2 forms and "P"
  // past their alignment test, then the W-3, the DE-43 and the 940 (two,
  // three and four items down; the bar starts at the top every time), and
  // five down to "RETURN TO THE MAIN MENU".
  const std::string payrun_keys = work.File("keys/payrun.keys");
  const std::string yearend_keys = work.File("keys/yearend.keys");
  WriteText(payrun_keys, "yP");
  WriteText(yearend_keys, "\rP  \r   \r    \r     \r");

  std::cout << "Building the company: 500 employees and nine pay runs of 1989..." << std::endl;
  const std::string data_path = work.Dir("run");
  const BenchCompany co =
      BuildBenchCompany(data_path, work.Dir("menu"), programs.payrun, payrun_keys);
  fs::rename(work.root / "run", work.root / "base");

  // The first pay run, untimed: what every later one must leave, and the
  // sizes of what it wrote.
  const std::string payrun_log = work.File("logs/payrun.log");
  const CommonBlock block = ReadHandOver(work.File("base/") + fs::path(co.handover).filename().string());
  const CompanyFiles files(block);
  const CompanyFiles base(work.Dir("base"), block.AccountNumber);
  auto run_payrun = [&] {
    return RunChild(programs.payrun, {programs.payrun, co.handover}, data_path, payrun_keys,
                    payrun_log);
  };
  FreshCopy(work, "base");
  RequireExit(run_payrun(), "payrun", payrun_log);
  const PayrunResult expected = PayrunResultOf(files, block);
  const long cheques_printed = static_cast<long>(ReadNumber(expected.four.Second)) - co.last_cheque;
  Require(ReadNumber(expected.two.First) == 0 && ReadNumber(expected.three.First) == 0 &&
              !expected.input_left && cheques_printed == co.payroll_entries &&
              expected.cheques > SizeOf(base.FileName(CompanyFile::kChequeHistory)),
          "the first pay run did not do its work; see " + payrun_log);
  const std::string payrun_plan = work.File("plans/payrun.plan");
  WriteText(payrun_plan, PayrunFloorPlan(files, base, co.handover, block));

  // The company after the measured run, with a hand-over file for each
  // taxforms run: ReportSelector 2 the year-end menu, 3 the earnings
  // report, each printing to a file of its own.
  fs::copy(work.root / "run", work.root / "yearend", fs::copy_options::recursive);
  const CommonBlock after = ReadHandOver(co.handover);
  const std::vector<TaxformsRun> taxforms_runs = {
      {"taxforms year-end", "YEAREND.TXT", "FORMS.PRN", 2, yearend_keys, 4},
      {"taxforms earnings", "EARNINGS.TXT", "EARNINGS.PRN", 3, "", 1}};
  for (const TaxformsRun& t : taxforms_runs) {
    CommonBlock b = after;
    b.ReportSelector = t.selector;
    b.ReportPrinterDevice = data_path + t.printer;
    WriteHandOver(work.File("yearend/") + t.handover, b);
  }

  std::vector<Measured> table;
  table.push_back({"payrun",
                   [&] {
                     FreshCopy(work, "base");
                     const ChildRun r = run_payrun();
                     RequireExit(r, "payrun", payrun_log);
                     Require(PayrunResultOf(files, block) == expected,
                             "a pay run left other files than the first; see " + payrun_log);
                     return r;
                   },
                   [&] {
                     FreshCopy(work, "base");
                     const ChildRun r = RunChild(programs.floor, {programs.floor, payrun_plan},
                                                 data_path, "", work.File("logs/floor.log"));
                     RequireExit(r, "the floor of payrun", work.File("logs/floor.log"));
                     return r;
                   }});

  for (const TaxformsRun& t : taxforms_runs) {
    const std::string handover = data_path + t.handover;
    const std::string printer = data_path + t.printer;
    const std::string log = work.File("logs/") + t.handover + ".log";
    auto run = [&programs, &work, handover, log, keys = t.keys] {
      FreshCopy(work, "yearend");
      return RunChild(programs.taxforms, {programs.taxforms, handover}, work.Dir("run"), keys, log);
    };
    RequireExit(run(), t.name, log);
    const std::uintmax_t printed = SizeOf(printer);
    Require(printed > 0, std::string(t.name) + " printed nothing; see " + log);
    const std::string plan = work.File("plans/") + t.handover + ".plan";
    WriteText(plan, TaxformsFloorPlan(t, block, printed, SizeOf(handover)));

    table.push_back({t.name,
                     [run, printer, printed, log, name = std::string(t.name)] {
                       const ChildRun r = run();
                       RequireExit(r, name, log);
                       Require(SizeOf(printer) == printed,
                               name + " printed another size than the first time; see " + log);
                       return r;
                     },
                     [&programs, &work, plan] {
                       FreshCopy(work, "yearend");
                       const ChildRun r = RunChild(programs.floor, {programs.floor, plan},
                                                   work.Dir("run"), "", work.File("logs/floor.log"));
                       RequireExit(r, "a floor", work.File("logs/floor.log"));
                       return r;
                     }});
  }

  std::cout << "Timing " << rounds << " paired rounds..." << std::endl;
  TimeRounds(table, rounds);
  PrintTable(table, rounds);
  std::printf("load average (1, 5, 15 min): %s before, %s after\n", load_before.c_str(),
              LoadAverage().c_str());
  return 0;
}

}  // namespace

}  // namespace payroll::bench

int main(int argc, char** argv) {
  try {
    return payroll::bench::Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "programs_bench: " << e.what() << "\n";
    return 1;
  }
}
