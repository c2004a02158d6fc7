// Warnings about a period's pay input before it is paid: what a payroll run
// pays without a word but a clerk most likely did not mean. They stop
// nothing (the run's check, plan.h and entries.h, refuses what cannot be
// paid); the menu shows them as an entry is stored and before it starts a
// run, and `paydata preview` lists them.
//
//  - negative hours or amounts in an entry that is not a void (a void
//    carries the voided cheque's amounts, which the run negates);
//  - more hours than the entry's pay period has, 24 hours a day of the
//    longest period of its pay frequency;
//  - a pay date at or before the last one paid, or more than 31 days after
//    it;
//  - two payroll entries of one employee that no sort number puts in order
//    (the run pays them in the order of the file);
//  - in the menu's walk through the employees, an active employee left
//    without an entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "files/emp.h"
#include "files/pre.h"
#include "frame/common.h"
#include "payrun/reports/pass.h"

namespace payroll {

// The longest gap between two pay dates that is no warning.
inline constexpr long kMostDaysBetweenPayDates = 31;

// The pay frequency code an entry is paid at: its FrequencyOverride, else the
// employee's PayFrequency, else the company's pay cycle (blank when none).
std::string EntryFrequency(const PayInputRecord& entry, const EmployeeRecord* employee,
                           std::string_view pay_cycle);

// The most hours a pay period of the frequency code holds: 24 a day of its
// longest period (a day, 7, 14, 16, 31 or 366 days); nothing for a code
// that is no frequency.
std::optional<double> MostHoursOfPeriod(std::string_view frequency);

// The warnings about one entry on its own, at the pay frequency code it is
// paid at: negative hours or amounts (none for a void), more hours than its
// period has. Texts without the entry's place: "180 hours, more than the
// 168 a weekly pay period has".
std::vector<std::string> EntryWarnings(const PayInputRecord& entry, std::string_view frequency);

// The warnings about a pay date against the last one paid (MM/DD/YYYY, none
// when nothing was paid yet); none when the pay date is no date.
std::vector<std::string> PayDateWarnings(std::string_view pay_date,
                                         const std::optional<std::string>& last_paid);

// The walk's warning about an employee it left without an entry.
std::string NoEntryWarning(const EmployeeRecord& employee);

// The latest pay date the company has paid, MM/DD/YYYY: of the tax deposit
// record's weekly pay dates (the year's) and of the cheque history's records
// of stored runs (at the vouchers control record 4 counts as used); none
// when neither holds one. A file that cannot be read, or is damaged, adds
// nothing.
std::optional<std::string> LastPayDatePaid(const CompanyFiles& files);

// What the warnings of a period look at.
struct PayInputForWarnings {
  std::string pay_date;
  std::string pay_cycle;
  std::optional<std::string> last_paid;
  std::vector<std::string> employees;  // the employee records, 281 bytes each
  std::string payroll_file;            // the names, for the texts
  std::string prepaid_file;
  std::vector<PayInputRecord> payroll;
  std::vector<PayInputRecord> prepaid;
};

// One warning: of an entry (its file and record number) or of the period
// (record number 0).
struct PayInputWarning {
  Pass pass = Pass::kPayroll;
  long record_number = 0;
  std::string text;  // an entry's names its file, record and employee number
};

// Every warning of the period: the pay date's first, then the entries' (the
// pre-paid file first, each file in record order).
std::vector<PayInputWarning> PayInputWarnings(const PayInputForWarnings& input);

// The period as the company files and the block hold it: the records the
// control file counts. A count or file that cannot be read leaves its part
// out (the run's check names it).
PayInputForWarnings ReadPayInputForWarnings(const CommonBlock& common, const CompanyFiles& files);

// ReadPayInputForWarnings, then PayInputWarnings; the texts alone.
std::vector<std::string> PeriodWarnings(const CommonBlock& common);

}  // namespace payroll
