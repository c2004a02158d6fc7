// A hand-over file the run cannot use stops payrun before it shows or
// changes anything, with one line naming the file, the line and the member.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "run_fixture.h"

namespace payroll::testing {
namespace {

// Each case spoils one member of a usable common block, and `says` is a piece the error line must
// hold. The two dates fail in opposite directions: 06/30/1990 lies after the pay date, 01/01/1988
// lies 448 days before it, beyond the 366 allowed.
TEST(PayrunStart, AHandOverFileWithImpossibleValuesIsRefusedAtOnce) {
  struct Case {
    std::function<void(CommonBlock&)> change;
    std::string says;
  };
  const std::vector<Case> cases = {
      {[](CommonBlock& c) { c.PeriodEndingDate = "06/30/1990"; },
       ", line 16, member PeriodEndingDate: the period ending 06/30/1990 is after the pay date "
       "03/24/1989"},
      {[](CommonBlock& c) { c.PeriodEndingDate = "01/01/1988"; }, "more than 366 days before"},
      {[](CommonBlock& c) { c.SuiRate = 3.4; }, ", line 5, member SuiRate: \"3.4\" is not a rate"},
      {[](CommonBlock& c) { c.TrainingTaxRate = -0.001; }, "member TrainingTaxRate"},
  };
  for (const Case& c : cases) {
    Company company;
    company.SetEmployees({Hourly("1", "ALDER", "10.00")});
    company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
    company.SetUp(10);
    c.change(company.common);
    WriteHandOver(company.handover(), company.common);
    std::ofstream(MenuProgramPath(company.common)) << "menu";
    // Taken once the hand-over file and the menu program are in place, so a difference later can
    // only come from payrun itself.
    const auto before = company.Snapshot();
    const auto r = RunPayroll(company, "yP");
    EXPECT_EQ(r->status, kExitBadStart) << c.says;
    // A search that may start no later than position 0 matches only at the very beginning, so the
    // message has to open with this text.
    EXPECT_EQ(r->err.rfind("payrun: hand-over file \"" + company.handover() + "\", line ", 0), 0u)
        << r->err;
    EXPECT_EQ(std::count(r->err.begin(), r->err.end(), '\n'), 1) << r->err;
    EXPECT_NE(r->err.find(c.says), std::string::npos) << r->err;
    EXPECT_EQ(r->screen.Dump(), MemoryScreen().Dump());
    // Both keys of "yP" are still unread: the refusal came before any key was taken.
    EXPECT_EQ(r->keys_left, 2u);
    EXPECT_EQ(company.Snapshot(), before) << c.says;
  }
}

}  // namespace
}  // namespace payroll::testing
