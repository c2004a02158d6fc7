// A company from nothing at the keyboard: `paymenu --new`, five employees
// through choice 5, two pay periods entered through choice 6 (the second with
// a hand-written check and the void of a check of the first) and paid through
// choice 1, the quarter's forms through choice 2 and the printouts kept
// through choice 8, all of it keys on standard input as a terminal gives
// them. Its files, and the printouts kept, must be those of the same company
// made with `paydata import` and paid the same way.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "files/cheque.h"
#include "files/tax.h"
#include "tests/menu/menu_fixture.h"

namespace payroll::testing {
namespace {

const std::string kBin = std::string(PAYROLL_BINARY_DIR) + "/";

// The five employees as the clerk types them; each value is also the form
// in which the files keep it, so that the same table makes the CSV.
const std::vector<std::map<std::string, std::string>> kStaff = {
    {{"EmployeeNumber", "101"}, {"Department", "01"}, {"LastName", "RAMIREZ"},
     {"FirstName", "CARLOS"}, {"MiddleInitial", "A"}, {"Street", "2231 FOLSOM ST"},
     {"City", "SAN FRANCISCO"}, {"State", "CA"}, {"Zip", "94110"}, {"Ssn", "551220101"},
     {"MaritalStatus", "M"}, {"Exemptions", "3"}, {"PayRate1", "11.5"}, {"RateType1", "H"},
     {"ChequeCode", "5110"}, {"Deduction1", "15"}, {"Deduction3", "20"}, {"PayFrequency", "W"},
     {"PhoneAreaCode", "415"}, {"PhoneExchange", "555"}, {"PhoneLine", "101"},
     {"Date1Month", "03"}, {"Date1Day", "14"}, {"Date1Year", "1983"}},
    {{"EmployeeNumber", "102"}, {"Department", "01"}, {"LastName", "NGUYEN"},
     {"FirstName", "LINH"}, {"Ssn", "552330202"}, {"MaritalStatus", "S"}, {"Exemptions", "1"},
     {"PayRate1", "9.25"}, {"PayRate2", ".85"}, {"RateType1", "H"}, {"RateType2", "U"},
     {"ChequeCode", "5110"}, {"PayFrequency", "W"}},
    {{"EmployeeNumber", "103"}, {"Department", "02"}, {"LastName", "MORALES"},
     {"FirstName", "SOFIA"}, {"Ssn", "558990808"}, {"MaritalStatus", "M"}, {"Exemptions", "2"},
     {"PayRate1", "1150"}, {"RateType1", "S"}, {"ChequeCode", "5120"}, {"Deduction4", "40"},
     {"Balance4", "1000"}, {"PayFrequency", "B"}},
    {{"EmployeeNumber", "104"}, {"Department", "03"}, {"LastName", "LINDQVIST"},
     {"FirstName", "ERIK"}, {"Ssn", "566771616"}, {"MaritalStatus", "S"}, {"RateType1", "S"},
     {"ChequeCode", "5400"}, {"PayFrequency", "W"}, {"ContractorFlag", "1"}, {"FicaFlag", "N"},
     {"SdiFlag", "N"}},
    {{"EmployeeNumber", "105"}, {"Department", "03"}, {"LastName", "PEÑA"}, {"FirstName", "ROSA"},
     {"MiddleInitial", "M"}, {"Ssn", "561221111"}, {"MaritalStatus", "H"}, {"Exemptions", "1"},
     {"PayRate1", "780"}, {"RateType1", "S"}, {"ChequeCode", "5130"}, {"Deduction2", "30"},
     {"ExtraFederalTax", "10"}, {"Comment", "OFFICE CLERK"}},
};

// The year to date a company that moves to the package during the year
// enters for its first employee (the second quarter's first run follows).
const std::map<std::string, std::string> kRamirezYtd = {
    {"GrossQ[1]", "6130.5"},  {"FederalTaxQ[1]", "601.2"}, {"StateTaxQ[1]", "88.4"},
    {"SdiQ[1]", "55.17"},     {"FicaQ[1]", "460.4"},       {"FutaWagesQ[1]", "6130.5"},
    {"SuiWagesQ[1]", "6130.5"}, {"WeeksQ[1]", "13"},       {"Deduction1Q[1]", "195"},
    {"Deduction3Q[1]", "260"},
};

// The two periods' pay input as the CSV of the imported company; the keys of
// the walk through the employees in record order type the same.
const std::string kPayInput =
    "EmployeeNumber,RegularHours1,OvertimeHours1,GrossOverride\n"
    "101,40,2.5,\n102,38,,\n103,,,\n104,,,320\n105,,,\n";
const std::string kSecondPayInput =
    "EmployeeNumber,RegularHours1,OvertimeHours1,GrossOverride\n"
    "101,40,,\n102,40,,\n103,,,\n105,,,\n";

// The walk of each period: an employee's keys, or nothing to leave him out
// (Enter through all his fields).
const std::vector<std::optional<std::string>> kFirstWalk = {
    "40\t2.5", "38", "", std::string(18, '\t') + "320", ""};
const std::vector<std::optional<std::string>> kSecondWalk = {"40", "40", "", std::nullopt, ""};

std::string WalkKeys(const std::vector<std::optional<std::string>>& walk) {
  std::string keys = "W";
  bool left_out = false;
  for (const auto& e : walk) {
    if (e) {
      keys += *e + k::kF10;
    } else {
      keys += std::string(PRE.size(), '\n');
      left_out = true;
    }
  }
  return keys + (left_out ? " " : "");  // past the employees it left out
}

std::string Csv(const std::vector<std::map<std::string, std::string>>& rows,
                const std::vector<std::string>& columns) {
  std::string csv;
  for (const std::string& c : columns) csv += (csv.empty() ? "" : ",") + c;
  csv += "\n";
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const auto v = row.find(columns[k]);
      line += (k ? "," : "") + (v == row.end() ? std::string() : v->second);
    }
    csv += line + "\n";
  }
  return csv;
}

// The year's fields of the year-to-date row: the sums of the quarters.
std::map<std::string, std::string> WithYears(std::map<std::string, std::string> ytd) {
  std::map<std::string, std::string> years;
  for (const auto& [name, value] : ytd)
    if (name.ends_with("Q[1]") && !name.starts_with("Weeks"))
      years[name.substr(0, name.size() - 4) + "Ytd"] = value;
  ytd.insert(years.begin(), years.end());
  return ytd;
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program of the build run in `dir` with the keys on standard input.
int Program(const std::string& dir, const std::string& args, const std::string& keys) {
  WriteBytes(dir + "/keys", keys);
  return Shell("cd " + dir + " && " + kBin + args + " < keys >> screen.log 2>&1");
}

// Every file of a folder but what the test itself put there and the lock
// file.
std::map<std::string, std::string> CompanyFilesIn(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name == "keys" || name == "screen.log" || name.ends_with(".csv") ||
        name == "HANDOVER.TXT" || name == "1234.LCK" || e.is_directory())
      continue;
    files[name] = ReadBytes(e.path().string());
  }
  return files;
}

// The printouts kept in a company's folder by their path from it: the
// printer files with their bytes, their pages and the hand-over files they
// were printed with (which name their folder) with none.
std::map<std::string, std::string> Printouts(const ScratchDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "PRINTOUTS")) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file()) continue;
    const std::string path = std::filesystem::relative(e.path(), dir.path()).string();
    files[path] = name.ends_with(".pdf") || name == "HANDOVER.TXT" ? "" : ReadBytes(e.path().string());
  }
  return files;
}

// The CSV of the hand-written check and of the void of the check of voucher
// 1 (as the cheque history holds it) that the clerk enters at the keyboard.
std::string PrepaidCsv(const ChequeRecord& voided) {
  const auto amount = [](float v) {
    const double cents = RoundCents(static_cast<double>(v));
    return cents == 0 ? std::string() : std::string(Trim(AmountText(cents)));
  };
  std::string csv =
      "EmployeeNumber,GrossOverride,FederalOverride,FicaOverride,StateOverride,SdiOverride,"
      "Deduction1Override,Deduction2Override,Deduction3Override,Deduction4Override,Tips,Meals,"
      "VoidDepartment,VoidFlag,Unused,VoidRegularPay,VoidOvertimePay,VoidDoubleTimePay\n"
      "102,250,20,19.13,,,,,,,,,,,,,,\n";
  csv += std::string(Trim(voided.EmployeeNumber));
  for (float v : {voided.GrossPay, voided.FederalTax, voided.FicaTax, voided.StateTax, voided.SdiTax,
                  voided.Deduction1, voided.Deduction2, voided.Deduction3, voided.Deduction4,
                  voided.Tips, voided.Meals})
    csv += "," + amount(v);
  csv += "," + voided.Department + ",1," + voided.ChequeNumber + "     1," +
         std::string(Trim(AmountText(voided.RegularPay))) + "," +
         std::string(Trim(AmountText(voided.OvertimePay))) + "," +
         std::string(Trim(AmountText(voided.DoubleTimePay))) + "\n";
  return csv;
}

// tools/demo.sh enters the demo's last pay input at the pay entry screen:
// the keys it types leave the pay input `paydata demo` writes, byte for byte
// (the void of the lost check marked in the check history too).
TEST(DemoPayEntry, TheKeysOfTheDemoEnterThePayInputOfTheDemo) {
  ScratchDir keyed, written;
  ASSERT_EQ(Shell(kBin + "paydata demo --no-pay-input " + keyed.dir() + " > /dev/null"), 0);
  ASSERT_EQ(Shell(kBin + "paydata demo " + written.dir() + " > /dev/null"), 0);
  ASSERT_EQ(Shell("sh " + std::string(PAYROLL_SOURCE_DIR) + "/tools/demo_pay_entry.sh " + kBin + " " +
                  keyed.dir() + " > " + keyed.dir() + "/screen.log 2>&1"),
            0)
      << ReadBytes(keyed / "screen.log");
  for (const char* f : {"1234.PAY", "1234.PRE", "1234.KEY", "1234.CHK"})
    EXPECT_TRUE(ReadBytes(keyed / f) == ReadBytes(written / f)) << f << " differs";
  const CommonBlock entered = ReadHandOver(keyed / "HANDOVER.TXT");
  EXPECT_EQ(entered.PayDate, "06/30/1989");
  EXPECT_EQ(entered.PeriodEndingDate, "06/24/1989");
}

class EndToEnd : public ::testing::TestWithParam<bool> {};

TEST_P(EndToEnd, TwoPayPeriodsAVoidAndTheQuartersFormsAtTheKeyboardAreThoseOfTheImportedCompany) {
  const bool during = GetParam();
  std::vector<std::string> company = OrchardCompany("1001", during ? "D" : "S");
  company[16] = "401(K)";  // deduction 3 a 401 plan
  ASSERT_EQ(company.size(), 21u);
  const std::string quarter = during ? "2" : "1";
  // The first pay date typed: month, day, year, then the period's end.
  const std::string first_period = during ? "04\t07\t1989\t04\t01\t1989" : "01\t06\t1989\t12\t31\t1988";
  const std::string first_pay = during ? "04/07/1989" : "01/06/1989";
  const std::string second_pay = during ? "04/14/1989" : "01/13/1989";

  // At the keyboard: the company, five employees (the first with his year
  // to date when the company moves to the package during the year).
  ScratchDir keyed;
  std::string keys = CompanyKeys(company) + "5\n";
  for (std::size_t n = 0; n < kStaff.size(); ++n) {
    std::string employee = EmployeeKeys(kStaff[n]);
    if (n == 0 && during) {
      // F2 on the first field, the quarter's figures in the screen's order.
      std::string ytd;
      int tabs = 0;
      for (const char* group : {"GrossQ", "FederalTaxQ", "StateTaxQ", "SdiQ", "FicaQ", "TipsQ",
                                "MealsQ", "FutaWagesQ", "SuiWagesQ", "WeeksQ", "Deduction1Q",
                                "Deduction2Q", "Deduction3Q"}) {
        const auto v = kRamirezYtd.find(std::string(group) + "[1]");
        if (v != kRamirezYtd.end()) {
          ytd += std::string(static_cast<std::size_t>(tabs), '\t') + v->second;
          tabs = 0;
        }
        tabs += 4;
      }
      employee.insert(employee.size() - k::kF10.size(), k::kF2 + ytd + k::kF10);
    }
    keys += "A" + employee;
  }
  keys += k::kEsc;
  // The first period: its dates typed, the walk, then choice 1 and payrun's
  // y and P; payrun comes back to the menu, which keeps its printouts.
  keys += "6\n" + first_period + k::kF10 + WalkKeys(kFirstWalk) + k::kEsc + "1\nyP";
  // The second: the period offered, a check written by hand (gross, federal
  // tax and FICA), the void of check 01001, the walk; then the quarter's
  // forms, the printouts kept, quit.
  keys += "6\n" + k::kF10 + "H102\n" + std::string(18, '\t') + "250\t20\t19.13" + k::kF10 +
          "V1001\ny" + WalkKeys(kSecondWalk) + k::kEsc + "1\nyP" + "2\n" + quarter + "8\n" +
          k::kEsc + "q\n";
  ASSERT_EQ(Program(keyed.dir(), "paymenu --new HANDOVER.TXT", keys), 0) << ReadBytes(keyed / "screen.log");
  EXPECT_FALSE(std::filesystem::exists(keyed / "1234.PAY")) << ReadBytes(keyed / "screen.log");
  EXPECT_NE(ReadBytes(keyed / "screen.log").find("PRINTOUTS KEPT, THE NEWEST FIRST"), std::string::npos);

  // The same company imported, each period's pay input imported and paid
  // through the menu the same way.
  ScratchDir imported;
  CommonBlock same = ReadHandOver(keyed / "HANDOVER.TXT");
  same.DataPath = imported.prefix();
  same.ReportPrinterDevice = imported.prefix() + "REPORT.PRN";
  same.ChequePrinterDevice = imported.prefix() + "CHECKS.PRN";
  same.ChequeNumber = "01000";
  same.PayDate = first_pay;
  same.PeriodEndingDate = during ? "04/01/1989" : "12/31/1988";
  WriteHandOver(imported / "HANDOVER.TXT", same);
  std::vector<std::string> columns;
  for (std::size_t k = 0; k < EMP.size(); ++k) columns.push_back(EMP[k == 0 ? 54 : k - 1].name);
  auto staff = kStaff;
  for (auto& row : staff)  // the flags the screen offers a new employee
    for (const char* flag : {"FicaFlag", "SdiFlag"}) row.emplace(flag, "Y");
  std::vector<std::map<std::string, std::string>> ytd(kStaff.size());
  if (during) ytd[0] = WithYears(kRamirezYtd);
  std::vector<std::string> ytd_columns = {"GrossQ[1]", "GrossYtd"};
  for (const auto& [name, value] : WithYears(kRamirezYtd))
    if (name != "GrossQ[1]" && name != "GrossYtd") ytd_columns.push_back(name);
  const auto import = [&](const char* kind, const std::string& csv) {
    WriteBytes(imported / "in.csv", csv);
    return Shell(kBin + "paydata import " + imported.dir() + " " + kind + " " + imported.dir() +
                 "/in.csv > /dev/null");
  };
  ASSERT_EQ(import("EMP", Csv(staff, columns)), 0);
  ASSERT_EQ(import("YTD", Csv(ytd, ytd_columns)), 0);
  ASSERT_EQ(import("PAY", kPayInput), 0);
  if (during) WriteBytes(imported / "1234.TAX", Encode(NewTaxAccumulatorRecord("1234")));
  ASSERT_EQ(Program(imported.dir(), "paymenu HANDOVER.TXT --once payroll", "yP"), 0)
      << ReadBytes(imported / "screen.log");

  // The second period: the hand-written check takes its voucher as it is
  // entered; the voided check is marked in the history.
  const std::string history = ReadBytes(imported / "1234.CHK");
  ASSERT_EQ(import("PRE", PrepaidCsv(DecodeCheque(history.substr(0, ChequeRecord::kLength)))), 0);
  ASSERT_EQ(import("PAY", kSecondPayInput), 0);
  ASSERT_EQ(import("KEY", "First,Second\n5,\n4,0\n2,0\n6,01005\n"), 0);
  ASSERT_EQ(Shell(kBin + "paydata export " + imported.dir() + " CHK " + imported.dir() + "/chk.csv"), 0);
  std::string chk = ReadBytes(imported / "chk.csv");
  const std::size_t first_row = chk.find('\n') + 1;
  chk.replace(chk.find(",N,", first_row), 3, ",V,");
  ASSERT_EQ(import("CHK", chk), 0);
  same = ReadHandOver(imported / "HANDOVER.TXT");
  same.PayDate = second_pay;
  same.PeriodEndingDate = during ? "04/08/1989" : "01/07/1989";
  WriteHandOver(imported / "HANDOVER.TXT", same);
  ASSERT_EQ(Program(imported.dir(), "paymenu HANDOVER.TXT --once payroll", "yP"), 0)
      << ReadBytes(imported / "screen.log");
  ASSERT_EQ(Program(imported.dir(), "paymenu HANDOVER.TXT --once quarter", quarter), 0)
      << ReadBytes(imported / "screen.log");

  const auto made = CompanyFilesIn(keyed);
  const auto reference = CompanyFilesIn(imported);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : reference) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"000001.GL", "1234.BAK", "1234.CHK", "1234.DPT",
                                             "1234.EMP", "1234.KEY", "1234.LCN", "1234.NET",
                                             "1234.TAX", "1234.WRK", "1234.YTD"}));
  for (const auto& [name, bytes] : reference) {
    ASSERT_TRUE(made.contains(name)) << name;
    EXPECT_TRUE(made.at(name) == bytes) << name << " differs";
  }
  EXPECT_EQ(made.size(), reference.size());
  EXPECT_EQ(ReadHandOver(keyed / "HANDOVER.TXT").ChequeNumber, "01009");
  EXPECT_EQ(ReadHandOver(keyed / "HANDOVER.TXT").PayDate, second_pay);

  // The printouts of both runs and of the forms, kept by each.
  const auto kept = Printouts(keyed);
  EXPECT_EQ(kept, Printouts(imported));
  const std::string date = std::string(second_pay.substr(6, 4)) + "-" + second_pay.substr(0, 2) +
                           "-" + second_pay.substr(3, 2);
  for (const std::string& file :
       {"PRINTOUTS/" + date + " 01 PAYROLL/CHECKS.PRN", "PRINTOUTS/" + date + " 01 PAYROLL/CHECKS.pdf",
        "PRINTOUTS/" + date + " 02 QUARTER-END/REPORT.PRN",
        "PRINTOUTS/" + date + " 02 QUARTER-END/REPORT.pdf"})
    EXPECT_TRUE(kept.contains(file)) << file;
  EXPECT_EQ(kept.size(), 13u);  // three folders of printer files, pages and hand-over file
  EXPECT_TRUE(ReadBytes(keyed / ("PRINTOUTS/" + date + " 01 PAYROLL/CHECKS.pdf")).starts_with("%PDF"));

  // The year to date entered is kept by the runs, which add the periods
  // to the second quarter; a company starting with the year pays the first.
  const YtdRecord first = DecodeYtd(made.at("1234.YTD").substr(0, YtdRecord::kLength));
  EXPECT_EQ(ReadNumber(first.GrossQ[0]), during ? 6130.5 : ReadNumber(first.GrossYtd));
  // The second period took the first's check of this employee back.
  EXPECT_GT(ReadNumber(first.GrossQ[during ? 1 : 0]), 400);
  EXPECT_LT(ReadNumber(first.GrossQ[during ? 1 : 0]), 500);
}

INSTANTIATE_TEST_SUITE_P(Start, EndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "During1989" : "StartOf1989");
                         });

}  // namespace
}  // namespace payroll::testing
