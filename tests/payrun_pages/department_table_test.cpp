#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/company.h"
#include "files/department.h"
#include "frame/errors.h"
#include "payrun/department_table.h"
#include "tests/support/expect_error.h"
#include "totals_printer_fixture.h"

namespace payroll {
namespace {

using testing::ScratchDir;
using testing::ThrowsPayrollError;
using testing::ReadBytes;
using testing::WriteBytes;

// One pay as an entry of the run hands it on; the other amounts follow from
// the gross so that each department's sums are easy to tell apart.
PayResult Pay(double gross, double tips = 0, double meals = 0) {
  PayResult p;
  p.employee_number = "   7";
  p.regular_pay = gross - 30;
  p.overtime_pay = 20;
  p.double_time_pay = 10;
  p.gross_pay = gross;
  p.federal_tax = 0.1 * gross;
  p.fica_tax = 0.0751 * gross;
  p.state_tax = 0.02 * gross;
  p.sdi_tax = 0.009 * gross;
  p.tips = tips;
  p.meals = meals;
  p.deduction_1 = 1;
  p.deduction_2 = 2;
  p.deduction_3 = 3;
  p.deduction_4 = 4;
  p.total_deductions = 10;
  p.net_pay = gross - 0.2041 * gross - 10;
  return p;
}

DepartmentRecord Record(const std::string& code, float base) {
  DepartmentRecord r;
  r.Code = code;
  float v = base;
  for (auto m : DepartmentRecord::kAmounts) {
    r.*m = v;
    v += 1;
  }
  return r;
}

std::string HistoryFile(const std::vector<DepartmentRecord>& recs, float count) {
  std::string bytes = Encode(DepartmentHeaderRecord{count});
  for (const auto& r : recs) bytes += Encode(r);
  return bytes;
}

std::vector<DepartmentRecord> DecodeAll(const std::string& bytes) {
  std::vector<DepartmentRecord> out;
  for (std::size_t at = DepartmentRecord::kLength; at < bytes.size(); at += DepartmentRecord::kLength)
    out.push_back(DecodeDepartment(bytes.substr(at, DepartmentRecord::kLength)));
  return out;
}

float HeaderCount(const std::string& bytes) {
  return DecodeDepartmentHeader(bytes.substr(0, DepartmentHeaderRecord::kLength)).Count;
}

TEST(DepartmentTable, AddKeepsFirstMetOrderAndSumsEachPay) {
  DepartmentTable t;
  t.Add("B1", Pay(100, 5, 2));
  t.Add("  ", Pay(999));  // no department: left out
  t.Add("A1", Pay(200));
  t.Add("B1", Pay(50));
  ASSERT_EQ(t.size(), 2);
  EXPECT_EQ(t.code(1), "B1");
  EXPECT_EQ(t.code(2), "A1");
  const DepartmentAmounts& b1 = t.amounts(1);
  EXPECT_DOUBLE_EQ(b1.RegularPay, 70 + 20);
  EXPECT_DOUBLE_EQ(b1.OvertimePay, 60);  // overtime and double time together
  EXPECT_DOUBLE_EQ(b1.GrossPay, 150);
  EXPECT_DOUBLE_EQ(b1.FederalTax, 15);
  EXPECT_DOUBLE_EQ(b1.Tips, 5);
  EXPECT_DOUBLE_EQ(b1.Meals, 2);
  EXPECT_DOUBLE_EQ(b1.Deductions, 20);  // the four deductions of each pay
  EXPECT_DOUBLE_EQ(t.Totals().GrossPay, 350);
  EXPECT_EQ(t.SortedOrder(), (std::vector<int>{2, 1}));
}

TEST(DepartmentTable, VoidSubtractsFromItsDepartment) {
  DepartmentTable t;
  t.Add("C3", Pay(300, 10, 0));
  PayResult v = Pay(-100, -10, 0);  // a void: the computation gives negative amounts
  v.deduction_1 = v.deduction_2 = v.deduction_3 = v.deduction_4 = -1;
  t.Add("C3", v);
  EXPECT_DOUBLE_EQ(t.amounts(1).GrossPay, 200);
  EXPECT_DOUBLE_EQ(t.amounts(1).Tips, 0);
  EXPECT_DOUBLE_EQ(t.amounts(1).Deductions, 10 - 4);
}

TEST(DepartmentTable, CodesSortByByteValue) {
  DepartmentTable t;
  // 0x80 (code page 437 C cedilla) sorts after every ASCII letter; lower
  // case after upper case; a blank after the first character first.
  for (std::string c : {std::string("\x80X"), std::string("a1"), std::string("Z9"),
                        std::string("A "), std::string("AA"), std::string("09")})
    t.Add(c, Pay(10));
  std::vector<std::string> sorted;
  for (int s : t.SortedOrder()) sorted.push_back(t.code(s));
  EXPECT_EQ(sorted, (std::vector<std::string>{"09", "A ", "AA", "Z9", "a1", "\x80X"}));
}

TEST(DepartmentTable, HundredthCodeIsRefusedAndNothingIsLost) {
  std::vector<DepartmentRecord> history;
  for (int k = 0; k < 98; ++k) history.push_back(Record(std::string{char('A' + k / 10), char('0' + k % 10)}, 1));
  DepartmentTable t(history);
  t.Add("Z1", Pay(10));  // the 99th code fits
  EXPECT_EQ(t.size(), 99);
  EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, "Z2", [&] { t.Add("Z2", Pay(10)); }))
      << "a 100th code was taken";
  EXPECT_EQ(t.size(), 99);
  t.Add("A0", Pay(10));  // known codes still add
  EXPECT_DOUBLE_EQ(t.amounts(1).GrossPay, 10);

  // The driver's check before the run: the history as on file (read, not
  // changed) and the entries together.
  ScratchDir dir;
  CompanyFiles files(dir.prefix(), "001234");
  const std::string name = files.FileName(CompanyFile::kDepartment);
  WriteBytes(name, HistoryFile(history, 98));
  const DepartmentTable loaded = ReadDepartmentHistory(files, false);
  EXPECT_EQ(loaded.count_on_file(), 98);
  EXPECT_EQ(ReadDepartmentHistory(files, true).size(), 0);  // a new year starts empty
  EXPECT_EQ(ReadBytes(name), HistoryFile(history, 98));
  const std::vector<std::string> fits = {"Z1", "Z1", "  ", "A0"};
  EXPECT_NO_THROW(CheckDepartmentLimit(loaded, fits));
  const std::vector<std::string> too_many = {"Z1", "A0", "Z2"};
  EXPECT_THROW(CheckDepartmentLimit(loaded, too_many), PayrollError);
  const std::vector<std::string> bad = {"Z"};
  EXPECT_THROW(CheckDepartmentLimit(loaded, bad), PayrollError);
}

TEST(DepartmentTable, DamagedHistoryIsRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"count not whole", HistoryFile({Record("A1", 1), Record("B1", 1)}, 1.5f)},
      {"count above 99", HistoryFile({}, 100)},
      {"negative count", HistoryFile({}, -1)},
      {"fewer records than the count", HistoryFile({Record("A1", 1)}, 2)},
      {"same code twice", HistoryFile({Record("A1", 1), Record("A1", 2)}, 2)},
      {"blank code", HistoryFile({Record("  ", 1)}, 1)},
      {"cut record", HistoryFile({Record("A1", 1)}, 1).substr(0, 60)},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    CompanyFiles files(dir.prefix(), "001234");
    const std::string name = files.FileName(CompanyFile::kDepartment);
    WriteBytes(name, c.bytes);
    EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, name,
                                   [&] { ReadDepartmentHistory(files, false); }))
        << c.what;
    EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, name,
                                   [&] { LoadDepartmentTable(files, false); }))
        << c.what;
    EXPECT_EQ(ReadBytes(name), c.bytes) << c.what << ": the file was changed";
  }
}

TEST(DepartmentHistory, TwoRunsInARow) {
  ScratchDir dir;
  CompanyFiles files(dir.prefix(), "001234");
  const std::string name = files.FileName(CompanyFile::kDepartment);

  // Run 1, no history yet: neither the check nor the load creates it; the
  // commit starts it. The departments are met B1 first, then A1.
  EXPECT_EQ(ReadDepartmentHistory(files, false).size(), 0);
  DepartmentTable run1 = LoadDepartmentTable(files, false);
  EXPECT_EQ(run1.count_on_file(), 0);
  EXPECT_FALSE(files.Exists(CompanyFile::kDepartment));
  run1.Add("B1", Pay(100));
  run1.Add("A1", Pay(200.125));  // a sum that is not whole cents
  WriteBytes(name, UpdatedDepartmentHistory(files, run1));  // as the commit stores it

  std::string bytes = ReadBytes(name);
  ASSERT_EQ(bytes.size(), 3 * DepartmentRecord::kLength);
  EXPECT_EQ(HeaderCount(bytes), 2);
  // Every header byte but the count is blank.
  EXPECT_EQ(bytes.substr(0, 2), "  ");
  EXPECT_EQ(bytes.substr(6, 40), std::string(40, ' '));
  auto recs = DecodeAll(bytes);
  EXPECT_EQ(recs[0].Code, "B1");  // record 2: first met
  EXPECT_EQ(recs[1].Code, "A1");
  EXPECT_FLOAT_EQ(recs[0].GrossPay, 100);
  EXPECT_FLOAT_EQ(recs[0].OvertimePay, 30);
  EXPECT_FLOAT_EQ(recs[0].Deductions, 10);
  EXPECT_EQ(recs[1].GrossPay, 200.125f);  // a new department: this run's sums as singles
  EXPECT_EQ(recs[1].FederalTax, static_cast<float>(20.0125));

  // Run 2 reads what run 1 wrote; a new department C0 sorts first.
  DepartmentTable run2 = LoadDepartmentTable(files, false);
  ASSERT_EQ(run2.count_on_file(), 2);
  EXPECT_EQ(run2.code(1), "B1");
  EXPECT_EQ(run2.code(2), "A1");
  run2.Add("0C", Pay(40));
  run2.Add("B1", Pay(60));
  const DepartmentRegister reg = run2.Register();
  ASSERT_EQ(reg.rows.size(), 3u);
  EXPECT_EQ(reg.rows[0].code, "0C");
  EXPECT_EQ(reg.rows[0].year, reg.rows[0].current);  // new: this run alone
  EXPECT_EQ(reg.rows[1].code, "A1");
  EXPECT_DOUBLE_EQ(reg.rows[1].current.GrossPay, 0);  // no entry this run
  EXPECT_NEAR(reg.rows[1].year.GrossPay, 200.125, 1e-4);
  EXPECT_EQ(reg.rows[2].code, "B1");
  EXPECT_DOUBLE_EQ(reg.rows[2].year.GrossPay, 160);
  EXPECT_DOUBLE_EQ(reg.total.GrossPay, 100);
  EXPECT_NEAR(reg.year_total.GrossPay, 400.125, 1e-4);

  WriteBytes(name, UpdatedDepartmentHistory(files, run2));
  bytes = ReadBytes(name);
  EXPECT_EQ(HeaderCount(bytes), 3);
  recs = DecodeAll(bytes);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].Code, "B1");
  EXPECT_FLOAT_EQ(recs[0].GrossPay, 160);
  EXPECT_EQ(recs[1].Code, "A1");
  EXPECT_FLOAT_EQ(recs[1].GrossPay, 200.13f);
  EXPECT_EQ(recs[2].Code, "0C");  // the next record number, whatever its sort place
  EXPECT_FLOAT_EQ(recs[2].GrossPay, 40);
}

TEST(DepartmentHistory, NewTaxYearStartsEmpty) {
  ScratchDir dir;
  CompanyFiles files(dir.prefix(), "001234");
  const std::string name = files.FileName(CompanyFile::kDepartment);
  WriteBytes(name, HistoryFile({Record("A1", 100), Record("B1", 200)}, 2));

  const std::string last_year = ReadBytes(name);
  DepartmentTable t = LoadDepartmentTable(files, true);
  EXPECT_EQ(t.size(), 0);
  EXPECT_EQ(t.count_on_file(), 0);
  EXPECT_EQ(ReadBytes(name), last_year);  // until the update

  t.Add("Q7", Pay(10));
  WriteBytes(name, UpdatedDepartmentHistory(files, t));
  std::string bytes = ReadBytes(name);
  EXPECT_EQ(HeaderCount(bytes), 1);
  const auto recs = DecodeAll(bytes);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].Code, "Q7");
  EXPECT_FLOAT_EQ(recs[0].GrossPay, 10);  // the old year's sums are not carried
  EXPECT_EQ(recs[1], Record("B1", 200));   // old records stay until overwritten

  // A run with no departments at all still leaves a count of 0.
  DepartmentTable none = LoadDepartmentTable(files, true);
  WriteBytes(name, UpdatedDepartmentHistory(files, none));
  EXPECT_EQ(HeaderCount(ReadBytes(name)), 0);
}

TEST(DepartmentHistory, RefusedRunLeavesHistoryUntouched) {
  ScratchDir dir;
  CompanyFiles files(dir.prefix(), "001234");
  const std::string name = files.FileName(CompanyFile::kDepartment);
  const std::string before = HistoryFile({Record("A1", 100), Record("B1", 200)}, 2);
  WriteBytes(name, before);

  // Load, the run's entries and the register; then the operator refuses,
  // so the update is never called.
  DepartmentTable t = LoadDepartmentTable(files, false);
  t.Add("A1", Pay(10));
  t.Add("C1", Pay(10));
  testing::PrinterFixture f;
  PrintDepartmentalRegister(f.printer, f.screen, f.colors, testing::PagesCommon(), t.Register());
  EXPECT_EQ(ReadBytes(name), before);
}

TEST(DepartmentHistory, UpdateRefusesAHistoryChangedDuringTheRun) {
  ScratchDir dir;
  CompanyFiles files(dir.prefix(), "001234");
  const std::string name = files.FileName(CompanyFile::kDepartment);
  WriteBytes(name, HistoryFile({Record("A1", 100)}, 1));
  DepartmentTable t = LoadDepartmentTable(files, false);
  t.Add("A1", Pay(10));

  const std::string changed = HistoryFile({Record("A1", 150)}, 1);
  WriteBytes(name, changed);
  EXPECT_THROW(UpdatedDepartmentHistory(files, t), PayrollError);
  EXPECT_EQ(ReadBytes(name), changed);

  const std::string shorter = HistoryFile({}, 0);
  WriteBytes(name, shorter);
  EXPECT_THROW(UpdatedDepartmentHistory(files, t), PayrollError);
  EXPECT_EQ(ReadBytes(name), shorter);
}

}  // namespace
}  // namespace payroll
