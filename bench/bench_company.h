// The company of the whole-program benchmarks: 500 employees in twelve
// departments (hourly at weekly and bi-weekly pay, salaried at bi-weekly,
// semi-monthly and monthly pay, union bakers with a per-hour union amount,
// tipped counter staff, day workers, managers near the FICA wage base and
// contractors paid on invoices), with the nine monthly pay runs of January
// to September 1989 behind it. Those runs are made by the real payrun, so
// the year to date, the deposit accumulators, the department history and
// the cheque history are what the program itself keeps. Waiting in the pay
// input is the run of 10/27/1989: 500 payroll entries (two days each for
// some day workers, rate changes, terminations, overrides, bonuses) and 250
// pre-paid ones, among them voids of September cheques with the
// hand-written cheques that replaced them.
#pragma once

#include <string>

namespace payroll::bench {

inline constexpr int kBenchEmployees = 500;
inline constexpr int kBenchPayrollEntries = 500;
inline constexpr int kBenchPrepaidEntries = 250;

struct BenchCompany {
  std::string data_path;  // the company's folder, ending with "/"
  std::string handover;   // its hand-over file, inside data_path
  long voucher = 0;       // control record 4 before the run
  long last_cheque = 0;   // the last cheque printed before the run
  long payroll_entries = 0;
  long prepaid_entries = 0;
  long voids = 0;
};

// Builds the company in data_path (which must not exist yet): the
// employees at the start of the year, the nine earlier runs (payrun is
// started for each with the keys of a clerk who confirms and prints at
// once; keys_file holds them), then the input of the next run. The
// printers are files in data_path; program_path (ending with "/") is the
// folder of the menu program payrun chains back to.
BenchCompany BuildBenchCompany(const std::string& data_path, const std::string& program_path,
                               const std::string& payrun, const std::string& keys_file);

}  // namespace payroll::bench
