// A company from nothing at the keyboard: `paymenu --new`, five employees
// through choice 5, then a first pay run through choice 1, all of it keys
// on standard input as a terminal gives them. Its files must be those of
// the same company made with `paydata import` and paid the same way.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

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

const std::string kPayInput =
    "EmployeeNumber,RegularHours1,OvertimeHours1,GrossOverride\n"
    "101,40,2.5,\n102,38,,\n103,,,\n104,,,320\n105,,,\n";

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
        name == "HANDOVER.TXT" || name == "1234.LCK")
      continue;
    files[name] = ReadBytes(e.path().string());
  }
  return files;
}

class EndToEnd : public ::testing::TestWithParam<bool> {};

TEST_P(EndToEnd, FromNothingToAFirstPayRunTheFilesAreThoseOfTheImportedCompany) {
  const bool during = GetParam();
  std::vector<std::string> company = OrchardCompany("1001", during ? "D" : "S");
  company[16] = "401(K)";  // deduction 3 a 401 plan
  ASSERT_EQ(company.size(), 21u);

  // At the keyboard: the company, five employees (the first with his year
  // to date when the company moves to the package during the year), quit.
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
  keys += k::kEsc + "q\n";
  ASSERT_EQ(Program(keyed.dir(), "paymenu --new HANDOVER.TXT", keys), 0) << ReadBytes(keyed / "screen.log");
  ASSERT_EQ(CompanyFiles(keyed.prefix(), "1234").EmployeeCount(), 5);

  // The pay input, and the pay date as the pay entry will set it.
  const std::string pay_date = during ? "04/07/1989" : "01/06/1989";
  const std::string period_end = during ? "04/01/1989" : "12/31/1988";
  WriteBytes(keyed / "pay.csv", kPayInput);
  ASSERT_EQ(Shell(kBin + "paydata import " + keyed.dir() + " PAY " + keyed.dir() +
                  "/pay.csv > /dev/null"),
            0);
  CommonBlock block = ReadHandOver(keyed / "HANDOVER.TXT");
  block.PayDate = pay_date;
  block.PeriodEndingDate = period_end;
  WriteHandOver(keyed / "HANDOVER.TXT", block);

  // Choice 1: the menu takes "1" and Enter, payrun the y and P after them.
  ASSERT_EQ(Program(keyed.dir(), "paymenu HANDOVER.TXT", "1\nyP"), 0) << ReadBytes(keyed / "screen.log");
  EXPECT_FALSE(std::filesystem::exists(keyed / "1234.PAY")) << ReadBytes(keyed / "screen.log");

  // The same company imported, paid through the menu the same way.
  ScratchDir imported;
  CommonBlock same = ReadHandOver(keyed / "HANDOVER.TXT");
  same.DataPath = imported.prefix();
  same.ReportPrinterDevice = imported.prefix() + "REPORT.PRN";
  same.ChequePrinterDevice = imported.prefix() + "CHECKS.PRN";
  same.ChequeNumber = "01000";
  WriteHandOver(imported / "HANDOVER.TXT", same);
  std::vector<std::string> columns;
  for (std::size_t k = 0; k < EMP.size(); ++k) columns.push_back(EMP[k == 0 ? 54 : k - 1].name);
  auto staff = kStaff;
  for (auto& row : staff)  // the flags the screen offers a new employee
    for (const char* flag : {"FicaFlag", "SdiFlag"}) row.emplace(flag, "Y");
  WriteBytes(imported / "emp.csv", Csv(staff, columns));
  std::vector<std::map<std::string, std::string>> ytd(kStaff.size());
  if (during) ytd[0] = WithYears(kRamirezYtd);
  std::vector<std::string> ytd_columns = {"GrossQ[1]", "GrossYtd"};
  for (const auto& [name, value] : WithYears(kRamirezYtd))
    if (name != "GrossQ[1]" && name != "GrossYtd") ytd_columns.push_back(name);
  WriteBytes(imported / "ytd.csv", Csv(ytd, ytd_columns));
  WriteBytes(imported / "pay.csv", kPayInput);
  for (const char* kind : {"EMP", "YTD", "PAY"})
    ASSERT_EQ(Shell(kBin + "paydata import " + imported.dir() + " " + kind + " " + imported.dir() +
                    "/" + (std::string(kind) == "EMP" ? "emp" : std::string(kind) == "YTD" ? "ytd" : "pay") +
                    ".csv > /dev/null"),
              0)
        << kind;
  if (during)
    WriteBytes(imported / "1234.TAX", Encode(NewTaxAccumulatorRecord("1234")));
  ASSERT_EQ(Program(imported.dir(), "paymenu HANDOVER.TXT --once payroll", "yP"), 0)
      << ReadBytes(imported / "screen.log");

  const auto made = CompanyFilesIn(keyed);
  const auto reference = CompanyFilesIn(imported);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : reference) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"000001.GL", "1234.BAK", "1234.CHK", "1234.DPT",
                                             "1234.EMP", "1234.KEY", "1234.LCN", "1234.NET",
                                             "1234.TAX", "1234.WRK", "1234.YTD", "CHECKS.PRN",
                                             "REPORT.PRN"}));
  for (const auto& [name, bytes] : reference) {
    ASSERT_TRUE(made.contains(name)) << name;
    EXPECT_TRUE(made.at(name) == bytes) << name << " differs";
  }
  EXPECT_EQ(made.size(), reference.size());
  EXPECT_EQ(ReadHandOver(keyed / "HANDOVER.TXT").ChequeNumber, "01005");
  // The year to date entered is kept by the run, which adds the period
  // to the second quarter; a company starting with the year pays the first.
  const YtdRecord first = DecodeYtd(made.at("1234.YTD").substr(0, YtdRecord::kLength));
  EXPECT_EQ(ReadNumber(first.GrossQ[0]), during ? 6130.5 : ReadNumber(first.GrossYtd));
  EXPECT_GT(ReadNumber(first.GrossQ[during ? 1 : 0]), 500);
}

INSTANTIATE_TEST_SUITE_P(Start, EndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "During1989" : "StartOf1989");
                         });

}  // namespace
}  // namespace payroll::testing
