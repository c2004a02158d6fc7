/*
 * Turns a plan of the payroll run into a Preview and writes that Preview as JSON lines.
 * PreviewPayroll has the run planned, lets the output check add its problems, copies the outcome
 * of each planned entry, and then attaches the warnings, which are worked out separately and find
 * their entries by pass and record number. WritePreviewJsonLines works from the finished Preview
 * alone, so it can be called at any time after that.
 */
#include "payrun/preview.h"

#include <ostream>

#include "files/company.h"
#include "frame/clock.h"
#include "frame/json.h"
#include "payrun/plan.h"
#include "payrun/warnings.h"

namespace payroll {

bool Preview::ok() const {
  if (!run_problems.empty()) return false;
  for (const PreviewEntry& e : entries)
    if (!e.problems.empty()) return false;
  return true;
}

Preview PreviewPayroll(const CommonBlock& common, const std::string& handover_file) {
  const CompanyFiles files(common);
  RunPlan plan = PlanRun(common, files, SystemClock().Today());
  // Has to come before run_problems is copied into the preview below, since the output check adds
  // to the plan's list.
  CheckRunOutputs(common, handover_file, plan.run_problems);
  Preview out;
  for (const EntryPay& e : plan.entries) {
    PreviewEntry p;
    p.pass = e.pass;
    p.record_number = e.record_number;
    p.employee_number = e.entry.employee_number;
    p.employee_record = e.employee_record;
    p.has_pay = e.has_pay;
    p.result = e.pay;
    p.problems = e.problems;
    out.entries.push_back(std::move(p));
  }
  out.run_problems = plan.run_problems;
  // The entries must all be in place by now, because each warning is matched against them.
  for (PayInputWarning& w : PayInputWarnings(ReadPayInputForWarnings(common, files))) {
    // Record number 0 marks a warning about the period, which belongs to no entry.
    if (w.record_number == 0) {
      out.run_warnings.push_back(std::move(w.text));
      continue;
    }
    // Record numbers count within one input file, so the pass is needed too: record 3 of one pass
    // is not record 3 of the other. The scan goes on after a match, so the text is copied and not
    // moved.
    for (PreviewEntry& p : out.entries)
      if (p.pass == w.pass && p.record_number == w.record_number) p.warnings.push_back(w.text);
  }
  return out;
}

std::vector<std::string> PayPeriodProblems(const CommonBlock& common) {
  return CheckRunDates(common);
}

namespace {

// Each member is written with a comma before it, so the caller must already have opened the object
// and written a first member. employee_number is left out here because the caller writes it.
void WritePayResult(std::ostream& out, const PayResult& r) {
  const auto num = [&](const char* name, double v) {
    out << ",\"" << name << "\":" << JsonNumber(v);
  };
  const auto flag = [&](const char* name, bool v) {
    out << ",\"" << name << "\":" << (v ? "true" : "false");
  };
  num("regular_pay", r.regular_pay);
  num("overtime_pay", r.overtime_pay);
  num("double_time_pay", r.double_time_pay);
  num("bonus_pay", r.bonus_pay);
  num("union_amount", r.union_amount);
  num("gross_pay", r.gross_pay);
  num("federal_tax", r.federal_tax);
  num("fica_tax", r.fica_tax);
  num("state_tax", r.state_tax);
  num("sdi_tax", r.sdi_tax);
  num("deduction_1", r.deduction_1);
  num("deduction_2", r.deduction_2);
  num("deduction_3", r.deduction_3);
  num("deduction_4", r.deduction_4);
  num("total_deductions", r.total_deductions);
  num("net_pay", r.net_pay);
  num("futa_wages", r.futa_wages);
  num("sui_wages", r.sui_wages);
  num("new_balance_3", r.new_balance_3);
  num("new_balance_4", r.new_balance_4);
  flag("master_changed", r.master_changed);
  out << ",\"pay_frequency\":\"" << FrequencyCode(r.pay_frequency) << '"';
  out << ",\"cheque_code\":" << JsonText(r.cheque_code);
  num("pay_rate_1", r.pay_rate_1);
  num("pay_rate_2", r.pay_rate_2);
  num("regular_hours", r.regular_hours);
  num("overtime_hours", r.overtime_hours);
  num("double_time_hours", r.double_time_hours);
  num("tips", r.tips);
  num("meals", r.meals);
  num("withholding_wages", r.withholding_wages);
  flag("is_void", r.is_void);
  flag("contractor", r.contractor);
}

}  // namespace

void WritePreviewJsonLines(std::ostream& out, const Preview& preview) {
  for (const PreviewEntry& e : preview.entries) {
    out << "{\"employee_number\":"
        << JsonText(e.has_pay ? e.result.employee_number : e.employee_number);
    out << ",\"pass\":" << PassDigit(e.pass) << ",\"record_number\":" << e.record_number
        << ",\"employee_record\":" << e.employee_record;
    if (e.has_pay) WritePayResult(out, e.result);
    if (!e.problems.empty()) {
      out << ",\"problems\":" << JsonTextList(e.problems);
    }
    if (!e.warnings.empty()) out << ",\"warnings\":" << JsonTextList(e.warnings);
    out << "}\n";
  }
  if (preview.run_problems.empty() && preview.run_warnings.empty()) return;
  out << "{";
  if (!preview.run_problems.empty()) out << "\"problems\":" << JsonTextList(preview.run_problems);
  // The comma is needed only after a problems list; with warnings alone the line is
  // {"warnings":[...]}.
  if (!preview.run_warnings.empty())
    out << (preview.run_problems.empty() ? "" : ",") << "\"warnings\":"
        << JsonTextList(preview.run_warnings);
  out << "}\n";
}

}  // namespace payroll
