// A pay period worked out and stored without printing: the same files as a
// confirmed payrun leaves, and the net-pay list of the register entries.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/netpay.h"
#include "frame/numbers.h"
#include "payrun/plan.h"
#include "run_fixture.h"
#include "tests/support/expect_error.h"

namespace payroll::testing {
namespace {

// The company's files, without what the test itself put beside them.
std::map<std::string, std::string> CompanyFilesOf(const Company& c) {
  auto files = c.Snapshot();
  files.erase("run.blk");
  files.erase("1989MENU.EXE");
  return files;
}

void YearUnderWay(Company& c) {
  EmployeeRecord oak = Hourly("4", "OAK", "15.00", "02");
  Num(oak.Deduction1, "12.50");
  EmployeeRecord fir = Hourly("5", "FIR", "0", "  ");
  Txt(fir.ContractorFlag, "1");
  c.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00", "02"), oak, fir},
                 {EarlierYtd("1000"), EarlierYtd("500"), EarlierYtd("0"), EarlierYtd("0")});
  PayInputRecord invoice = Hours("5", "0");
  Num(invoice[GrossOverride], "320");
  c.SetInput(CompanyFile::kPayroll, {Hours("2", "40"), Hours("1", "30", "2"), Hours("1", "10", "1"),
                                     Hours("4", "44"), invoice});
  c.SetInput(CompanyFile::kPrepaid, {Void("2", "480.00", "02"), Hours("2", "40")});
  c.SetUp(10);
  c.files().WriteControlRecord(4, 12, " 1000");
}

// No tax deposit file: a new tax year, its year-to-date records blank.
void NewTaxYear(Company& c) {
  c.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00", "03")});
  c.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("2", "20")});
  c.SetUp(0, /*tax_file=*/false);
}

TEST(Period, PayPeriodStoresWhatAConfirmedRunStores) {
  struct Case {
    const char* what;
    std::function<void(Company&)> set_up;
  };
  for (const Case& c : std::vector<Case>{{"a year under way", YearUnderWay},
                                         {"a new tax year", NewTaxYear}}) {
    Company run, paid;
    c.set_up(run);
    c.set_up(paid);
    const auto r = RunPayroll(run, "yP", nullptr, "03-23-1989");
    ASSERT_EQ(r->status, kExitOk) << c.what << r->err;
    EXPECT_EQ(PayPeriod(paid.common, paid.files(), "03-23-1989"),
              ReadHandOver(run.handover()).ChequeNumber)
        << c.what;
    EXPECT_EQ(CompanyFilesOf(paid), CompanyFilesOf(run)) << c.what;
  }
}

TEST(Period, ARunTheCheckRefusesIsNotStored) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40"), Hours("7", "40")});
  company.SetUp(0);
  const auto before = CompanyFilesOf(company);
  EXPECT_TRUE(ThrowsWithMessage<PayrollError>(
      {"employee number 7 matches no employee"},
      [&] { PayPeriod(company.common, company.files(), "03-23-1989"); }));
  EXPECT_EQ(CompanyFilesOf(company), before);
}

// The net-pay list: a record for every register entry, the pre-paid ones
// first, then the run date, PayDate and PeriodEndingDate, whose last byte
// repeats the pass digit before them.
TEST(Period, NetPayListOfTheRegisterEntriesAndTheDates) {
  Company company;
  company.SetEmployees({Hourly("1001", "ALDER", "10.00"), Hourly("1002", "BIRCH", "12.00"),
                        Hourly("1003", "CEDAR", "8.00")});
  company.SetInput(CompanyFile::kPrepaid, {Hours("1003", "5")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1002", "10"), Hours("1001", "40")});
  company.SetUp(10);
  const RunPlan plan = PlanRun(company.common, company.files(), "12-22-1989");
  ASSERT_TRUE(plan.ok());
  const std::string& list = plan.period.net_pay_list;
  ASSERT_EQ(list.size(), 6 * NetPayRecord::kLength);
  const auto record = [&](std::size_t k) {
    return list.substr(k * NetPayRecord::kLength, NetPayRecord::kLength);
  };
  const std::string numbers[] = {"1003", "1001", "1002"};
  const std::string passes[] = {"2", "1", "1"};
  for (std::size_t k = 0; k < 3; ++k) {
    const NetPayRecord r = DecodeNetPay(record(k));
    EXPECT_EQ(r.EmployeeNumber, numbers[k]) << k;
    EXPECT_EQ(r.NetPay, static_cast<float>(plan.entries[k].pay.net_pay)) << k;
    EXPECT_EQ(r.PassDigit, passes[k]) << k;
  }
  EXPECT_EQ(record(3), "12221989" "1");  // the run date
  EXPECT_EQ(record(4), "03241989" "1");  // PayDate
  EXPECT_EQ(record(5), "03171989" "1");  // PeriodEndingDate
}

}  // namespace
}  // namespace payroll::testing
