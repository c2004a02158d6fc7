// The preview of a run's pay.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "payrun/preview.h"
#include "run_fixture.h"

namespace payroll::testing {
namespace {

TEST(Preview, ThePayOfEveryEntryInRegisterOrderWithoutTouchingAFile) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00"), Hourly("2", "BIRCH", "12.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("2", "10"), Hours("1", "40")});
  company.SetInput(CompanyFile::kPrepaid, {Hours("2", "5")});
  company.SetUp(0);
  // Taken after SetUp, so that a difference later can only come from the preview.
  const auto before = company.Snapshot();
  const Preview preview = PreviewPayroll(company.common);
  EXPECT_EQ(company.Snapshot(), before);
  EXPECT_TRUE(preview.ok());
  const std::vector<PreviewEntry>& entries = preview.entries;
  // Fatal, since the checks below index up to the third entry. The order is pass first, then
  // employee number: the pre-paid entry of employee 2 stands before employee 1, whose payroll
  // entry is only the second in its file.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].pass, Pass::kPrepay);
  EXPECT_DOUBLE_EQ(entries[0].result.gross_pay, 60.00);
  // The number is held right-aligned in four characters, and the JSON keeps the blanks.
  EXPECT_EQ(entries[1].employee_number, "   1");
  EXPECT_EQ(entries[1].record_number, 2);
  EXPECT_DOUBLE_EQ(entries[1].result.gross_pay, 400.00);
  EXPECT_DOUBLE_EQ(entries[2].result.gross_pay, 120.00);

  std::ostringstream out;
  // One entry and no run problems must give exactly one line, which the checks on the newline
  // below rely on.
  WritePreviewJsonLines(out, Preview{{entries[1]}, {}, {}});
  const std::string line = out.str();
  // Amounts are JSON numbers without trailing zeros: 400.00 comes out as 400.
  EXPECT_EQ(line.substr(0, 91),
            "{\"employee_number\":\"   1\",\"pass\":1,\"record_number\":2,\"employee_record\":1,"
            "\"regular_pay\":400,");
  EXPECT_NE(line.find(",\"gross_pay\":400,"), std::string::npos) << line;
  EXPECT_NE(line.find(",\"pay_frequency\":\"W\","), std::string::npos);
  EXPECT_NE(line.find(",\"master_changed\":false,"), std::string::npos);
  EXPECT_EQ(line.find("problems"), std::string::npos);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(CountOf(line, "\n"), 1);
}

// The texts are code page 437 as the files and the screen hold them: they
// come out as the characters they are, not as the bytes.
TEST(Preview, TextsAreTheirCharactersInUtf8) {
  // Left without a pay result, so the expected line goes from employee_record straight to problems
  // with no pay fields between.
  PreviewEntry e;
  e.employee_number = "  \x90\x81";  // "Éü" in code page 437
  // The quote and the line break inside the text test the escaping: a raw line break would split
  // the entry over two lines of output.
  e.problems = {"name \"PE\xA5" "A\" on line\n2"};
  std::ostringstream out;
  WritePreviewJsonLines(out, Preview{{e}, {"department \x8E" "1"}, {}});
  EXPECT_EQ(out.str(),
            "{\"employee_number\":\"  \u00c9\u00fc\",\"pass\":1,\"record_number\":0,"
            "\"employee_record\":0,\"problems\":[\"name \\\"PE\u00d1A\\\" on line\\n2\"]}\n"
            "{\"problems\":[\"department \u00c41\"]}\n");
}

TEST(Preview, EveryEntryWithTheProblemsTheRefusedRunShows) {
  Company company;
  EmployeeRecord birch = Hourly("2", "BIRCH", "12.00");
  // Q is none of the six pay frequencies, so employee 2 is found but cannot be paid.
  Txt(birch.PayFrequency, "Q");
  company.SetEmployees({Hourly("1", "ALDER", "10.00"), birch});
  company.SetInput(CompanyFile::kPayroll,
                   {Hours("5", "40"), Hours("1", "40"), Hours("2", "8"), Hours("6", "1")});
  company.SetUp(0);
  // The last voucher used is set so high that the four entries cannot all get a number, which adds
  // a problem of the run to those of the entries.
  company.files().WriteControlRecord(4, 999998, " 1000");  // room for one more voucher
  const auto before = company.Snapshot();

  const Preview preview = PreviewPayroll(company.common);
  EXPECT_EQ(company.Snapshot(), before);
  EXPECT_FALSE(preview.ok());
  std::ostringstream out;
  WritePreviewJsonLines(out, preview);
  std::vector<std::string> lines;
  // Each pass adds a string and reads into it, so five lines of output leave six strings, the last
  // one empty.
  for (std::istringstream s(out.str()); std::getline(s, lines.emplace_back());) {}
  lines.pop_back();
  ASSERT_EQ(lines.size(), 5u) << out.str();  // four entries in register order, then the run
  EXPECT_NE(lines[0].find("\"employee_number\":\"   1\",\"pass\":1,\"record_number\":2,"),
            std::string::npos);
  // The problems of the other entries do not keep employee 1's pay from being worked out and
  // shown.
  EXPECT_NE(lines[0].find("\"net_pay\":"), std::string::npos);
  EXPECT_EQ(lines[0].find("problems"), std::string::npos);
  // The quotes round the path are escaped twice, once for C++ and once because they stand inside a
  // JSON string.
  const std::string file = "payroll file \\\"" + company.dir.prefix() + "1234.PAY\\\", ";
  EXPECT_EQ(lines[1], "{\"employee_number\":\"   2\",\"pass\":1,\"record_number\":3,"
                      "\"employee_record\":2,\"problems\":[\"" + file +
                          "record 3: Employee 2: pay frequency \\\"Q\\\" (the employee's pay "
                          "frequency) is not D, W, B, S, M or A\"]}");
  EXPECT_EQ(lines[2], "{\"employee_number\":\"   5\",\"pass\":1,\"record_number\":1,"
                      "\"employee_record\":0,\"problems\":[\"" + file +
                          "record 1: employee number 5 matches no employee\"]}");
  EXPECT_NE(lines[3].find("record 4: employee number 6 matches no employee"), std::string::npos);
  EXPECT_EQ(lines[4], "{\"problems\":[\"voucher numbers run out: after voucher 999998 there is "
                      "no room for 4 more voucher(s) below 999999\"]}");

  // The same texts as the refused run names.
  std::vector<std::string> problems;
  // The run names the problems of the entries first, in register order, and then its own;
  // gathering them in another order would fail the comparison.
  for (const PreviewEntry& e : preview.entries)
    problems.insert(problems.end(), e.problems.begin(), e.problems.end());
  problems.insert(problems.end(), preview.run_problems.begin(), preview.run_problems.end());
  const auto run = RunPayroll(company, "k");
  std::string refused;
  for (const std::string& p : problems) refused += "payrun: run refused: " + p + "\n";
  EXPECT_EQ(run->err.substr(0, refused.size()), refused);
}

TEST(Preview, NamesTheFilesTheRunCouldNotWriteAsTheRunDoes) {
  Company company;
  company.SetEmployees({Hourly("1", "ALDER", "10.00")});
  company.SetInput(CompanyFile::kPayroll, {Hours("1", "40")});
  company.SetUp(10);
  // A folder under the ledger file's name: the path exists but cannot be written as a file.
  std::filesystem::create_directory(company.dir / "000001.GL");
  std::ofstream(company.dir / "1234.LCN") << "0100\n";
  WriteHandOver(company.handover(), company.common);
  // The path of the hand-over file is passed as well here, unlike in the tests above.
  const Preview preview = PreviewPayroll(company.common, company.handover());
  ASSERT_FALSE(preview.ok());
  const auto run = RunPayroll(company, "k");
  std::string refused;
  // Only the run's own problems are gathered. The one entry is payable, so no entry's text comes
  // before them in what the run writes.
  for (const std::string& p : preview.run_problems) refused += "payrun: run refused: " + p + "\n";
  EXPECT_EQ(run->err.substr(0, refused.size()), refused);
  EXPECT_NE(refused.find("000001.GL is not a regular file"), std::string::npos) << refused;
}

}  // namespace
}  // namespace payroll::testing
