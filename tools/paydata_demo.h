// A complete demo company: employees of every pay type and frequency, a
// year to date built by paying the earlier pay dates of 1989 through the
// pay computation, and the pay input of the next run (06/30/1989) waiting
// in the payroll and pre-paid files.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "files/company.h"
#include "frame/common.h"

namespace payroll::paydata {

struct DemoCompany {
  CommonBlock common;  // the hand-over file's content
  // The company files, each as its whole content.
  std::vector<std::pair<CompanyFile, std::string>> files;
  long employees = 0;
  long payroll_entries = 0;
  long prepaid_entries = 0;
  long earlier_runs = 0;
  long cheques = 0;  // cheque history records of the earlier runs
};

// The demo company whose files live in data_path (ending with "/"), with
// programs in program_path. Builds everything in memory; writes nothing.
DemoCompany MakeDemoCompany(const std::string& data_path, const std::string& program_path);

// Writes the demo company's files and its hand-over file (handover_name
// in the data path). Refuses (DataError) when any of them exists already,
// unless overwrite is set. Returns what it wrote.
DemoCompany WriteDemoCompany(const std::string& data_path, const std::string& program_path,
                             const std::string& handover_name, bool overwrite);

}  // namespace payroll::paydata
