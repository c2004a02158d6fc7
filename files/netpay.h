// The net-pay list (.NET), records of 9 bytes, rebuilt by every register
// pass: one detail record per register entry in register order, then three
// date records (run date, PayDate, PeriodEndingDate). The run stores it in
// its commit.
#pragma once

#include <string>
#include <string_view>

#include "files/emp.h"

namespace payroll {

struct NetPayRecord {
  static constexpr std::size_t kLength = 9;

  std::string EmployeeNumber = Blanks(4);
  float NetPay = 0;
  std::string PassDigit = Blanks(1);  // "2" pre-paid entry, "1" payroll entry

  bool operator==(const NetPayRecord&) const = default;
};

// The date form. Its last byte is never set by the program that writes the
// list: it repeats the pass digit of the record before, and is blank when
// no detail record comes before it.
struct NetPayDateRecord {
  static constexpr std::size_t kLength = 9;

  std::string MonthDay = Blanks(4);  // MMDD
  std::string Year = Blanks(4);      // YYYY
  std::string PassDigit = Blanks(1);

  bool operator==(const NetPayDateRecord&) const = default;
};

NetPayRecord DecodeNetPay(std::string_view bytes);
std::string Encode(const NetPayRecord& rec);
NetPayDateRecord DecodeNetPayDate(std::string_view bytes);
std::string Encode(const NetPayDateRecord& rec);

// The date record of a date written MM/DD/YYYY or MM-DD-YYYY; any other
// form is refused with PayrollError (err::kBadInput).
NetPayDateRecord MakeNetPayDateRecord(std::string_view date, std::string_view pass_digit);

// One net-pay list from the start, built in memory: a run writes it only
// in its commit (the whole file at once), so that a run that stores nothing
// leaves the last confirmed run's list as it was.
class NetPayList {
 public:
  // The next detail record; pass 2 is the PREPAY pass, 1 the PAYROLL pass.
  void Add(std::string_view employee_number, double net_pay, int pass);
  // The three date records after the last detail record.
  void AddDates(std::string_view run_date, std::string_view pay_date,
                std::string_view period_ending_date);

  long records() const { return count_; }
  // The file's content: the records in order.
  const std::string& contents() const { return contents_; }

 private:
  std::string contents_;
  long count_ = 0;
  std::string last_pass_digit_ = Blanks(1);
};

}  // namespace payroll
