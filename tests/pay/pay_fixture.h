// Small builders for the pay tests: an hourly weekly employee, a blank
// year-to-date record, an empty pay entry and a common block, each with
// fields written the way the company files hold them.
#pragma once

#include <string>
#include <string_view>

#include "files/emp.h"
#include "files/encoding.h"
#include "files/pre.h"
#include "files/ytd.h"
#include "frame/common.h"
#include "payrun/pay/gross_to_net.h"
#include "tests/support/common_block.h"
#include "tests/support/fixture_records.h"
#include "tests/support/record_fields.h"

namespace payroll::testing {

inline EmployeeRecord HourlyEmployee() {
  EmployeeRecord e = Worker("1001", "HOLLOWAY");
  Txt(e.FirstName, "MARGARET");
  Num(e.Exemptions, "0");
  Num(e.PayRate1, "10.00");
  Txt(e.RateType1, "H");
  Txt(e.RateType2, "H");
  Txt(e.ChequeCode, "GEN ");
  return e;
}

inline CommonBlock Company() {
  CommonBlock c = FixtureCommon();
  c.PayDate = "04/07/1989";
  c.PeriodEndingDate = "03/31/1989";
  c.DeductionName2 = "CREDIT UNION";
  return c;
}

// The PayInputRecord of an entry for employee 1001, all fields blank.
inline PayInputRecord Entry() {
  PayInputRecord r;
  Num(r.EmployeeNumber, "1001");
  return r;
}

inline ComputedPay Pay(const EmployeeRecord& e, const PayInputRecord& raw,
                       const YtdRecord& ytd = BlankYtdRecord(),
                       const CommonBlock& common = Company()) {
  return ComputePay(e, ytd, LoadEntry(raw), common);
}

}  // namespace payroll::testing
