// A complete demo company: employees of every pay type and frequency, a
// year to date built by paying the earlier pay dates of 1989 through the
// payroll run, and the pay input of the next run (06/30/1989) waiting in
// the payroll and pre-paid files.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/common.h"

namespace payroll::paydata {

struct DemoCompany {
  CommonBlock common;  // the hand-over file's content
  // The company's files in its data folder, each by its name with its whole
  // content.
  std::vector<std::pair<std::string, std::string>> files;
  long employees = 0;
  long payroll_entries = 0;
  long prepaid_entries = 0;
  long earlier_runs = 0;
  long cheques = 0;  // cheque history records of the earlier runs
};

// The demo company's hand-over file as the menu holds it before the run of
// 06/30/1989: the last check number used 01000, printers that are files in
// the data folder, a 401(K) plan as deduction 3.
CommonBlock DemoCommonBlock(const std::string& data_path, const std::string& program_path);

// The earlier pay dates of the demo's year, MM/DD/YYYY in their order:
// every day before 06/30/1989 on which someone was paid.
std::vector<std::string> DemoEarlierPayDates();

// The demo company whose files live in data_path (ending with "/"), with
// programs in program_path. Its earlier pay dates are paid by the payroll
// run itself (PayPeriod, payrun/period.h), each with the pay input the menu
// would have written for it, so that its files are those payrun leaves.
// Paid up to and including `paid_through` (one of DemoEarlierPayDates; all
// of them when empty); then, with `waiting`, the pay input of the next pay
// date is there to be paid: the next earlier one's, or after the last the
// run of 06/30/1989 with its pre-paid void and hand-written cheque. Builds
// everything in a folder of its own, removed afterwards; writes nothing in
// data_path.
DemoCompany MakeDemoCompany(const std::string& data_path, const std::string& program_path,
                            std::string_view paid_through = "", bool waiting = true);

// Writes the demo company's files and its hand-over file (handover_name
// in the data path), with the pay input of 06/30/1989 waiting unless
// `waiting` is false. Refuses (DataError) when any of them exists already,
// unless overwrite is set. Returns what it wrote.
DemoCompany WriteDemoCompany(const std::string& data_path, const std::string& program_path,
                             const std::string& handover_name, bool overwrite, bool waiting = true);

}  // namespace payroll::paydata
