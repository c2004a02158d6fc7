/*
 * Covers the hand-over file that carries the common block between the menu program and the others.
 * ParseHandOver turns text into a block and FormatHandOver turns it back; ReadHandOver and
 * WriteHandOver do the same with a file on disk. The block keeps the file's lines beside its typed
 * members, which lets unknown lines survive the round trip in their places. Most tests start from
 * kSampleLines and change lines by index, so an index here is one less than the line number in a
 * message; adding or moving a sample line means changing those numbers too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/company.h"
#include "frame/common.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_dir.h"

namespace payroll {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::Throws;
using testing::ThrowsPayrollError;
using testing::WriteBytes;

// A block as the menu program writes it, with lines of its own among the
// members, escapes, blanks inside the quotes and a code page 437 byte.
const std::vector<std::string> kSampleLines = {
    "MenuVersion=2.1",
    "AccountNumber=\"001234\"",
    "CompanyName=\"CAF\\x90 \\\"ROSE\\\" & SONS\"",
    "FederalId=\"95-1234567\"",
    "StateId=\"123-4567-8\"",
    "SuiRate=0.034",
    "TrainingTaxRate=0.001",
    "PayCycle=\"W\"",
    "CompanyAddress1=\"100 MAIN ST\"",
    "CompanyAddress2=\"SUITE 5\"",
    "CompanyAddress3=\"FRESNO, CA 93721\"",
    "CompanyPhone=\"(209) 555-0100\"",
    "MenuScreen=\"A\"  kept as it stands",
    "ReportSelector=2",
    "MinimumFee=25",
    "FeePerCheque=0.75",
    "PayDate=\"11/17/1989\"",
    "PeriodEndingDate=\"11/15/1989\"",
    "NormalPitch=\"\\x1B\\x12\"",
    "CompressedPitch=\"\\x0F\"",
    "ReportMargin=\"    \"",
    "ProgramPath=\"/opt/pay/\"",
    "DataPath=\"C:\\\\PAY\\\\DATA\\\\\"",
    "ColourFlag=\"COL\"",
    "ReportPrinterDevice=\"LPT1:\"",
    "ChequePrinterDevice=\"CHEQUES.TXT\"",
    "DeductionName1=\"UNION DUES\"",
    "DeductionName2=\"\"",
    "DeductionName3=\"401K PLAN\"",
    "DeductionName4=\"LOAN\"",
    "ChequeStock=\"C\"",
    "ChequeNumber=\"01045\"",
    "MenuTrailer=x=y",
};

// Each line gets the end, the last one included. "\r\n" gives the same block as a DOS program
// would write it.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string s;
  for (const auto& l : lines) s += l + end;
  return s;
}

TEST(HandOver, ReadsEveryMemberWithEscapesAndBlanks) {
  const CommonBlock b = ParseHandOver(Join(kSampleLines), "run.blk");
  EXPECT_EQ(b.AccountNumber, "001234");
  EXPECT_EQ(b.CompanyName, "CAF\x90 \"ROSE\" & SONS");
  EXPECT_DOUBLE_EQ(b.SuiRate, 0.034);
  EXPECT_DOUBLE_EQ(b.TrainingTaxRate, 0.001);
  EXPECT_DOUBLE_EQ(b.ReportSelector, 2);
  EXPECT_DOUBLE_EQ(b.MinimumFee, 25);
  EXPECT_DOUBLE_EQ(b.FeePerCheque, 0.75);
  EXPECT_EQ(b.NormalPitch, "\x1b\x12");
  EXPECT_EQ(b.CompressedPitch, "\x0f");
  EXPECT_EQ(b.ReportMargin, "    ");
  EXPECT_EQ(b.DataPath, "C:\\PAY\\DATA\\");
  EXPECT_EQ(b.DeductionName2, "");
  EXPECT_EQ(b.ChequeNumber, "01045");
  // All 33 lines are kept: the 30 members and the three that are the menu's own, MenuVersion,
  // MenuScreen and MenuTrailer.
  ASSERT_EQ(b.lines.size(), kSampleLines.size());
  EXPECT_EQ(b.lines[0], (std::pair<std::string, std::string>{"MenuVersion", "2.1"}));
  // The value of an unknown line is raw text, so its quotes stay and the words after them are no
  // error.
  EXPECT_EQ(b.lines[12].second, "\"A\"  kept as it stands");
  // The name ends at the first equals sign, so a value may hold more of them.
  EXPECT_EQ(b.lines.back().second, "x=y");
}

TEST(HandOver, WritesBackEveryLineInItsPlace) {
  const std::string text = Join(kSampleLines);
  CommonBlock b = ParseHandOver(text, "run.blk");
  EXPECT_EQ(FormatHandOver(b), text);

  // Only the field is changed, not b.lines. A member's line must therefore be written from its
  // field, while b.lines gives the place, here index 31.
  b.ChequeNumber = "01052";
  std::vector<std::string> expected = kSampleLines;
  expected[31] = "ChequeNumber=\"01052\"";
  EXPECT_EQ(FormatHandOver(b), Join(expected));
}

TEST(HandOver, CrLfIsReadAndWrittenBackAsLf) {
  const CommonBlock crlf = ParseHandOver(Join(kSampleLines, "\r\n"), "run.blk");
  // The carriage return belongs to the line end. It must not stay behind in a raw value such as
  // 2.1, nor may taking it off touch the blanks inside the quotes.
  EXPECT_EQ(crlf.ReportMargin, "    ");
  EXPECT_EQ(crlf.lines[0].second, "2.1");
  EXPECT_EQ(FormatHandOver(crlf), Join(kSampleLines));
  // The last line needs no line end.
  std::string open_end = Join(kSampleLines);
  open_end.pop_back();
  EXPECT_EQ(FormatHandOver(ParseHandOver(open_end, "run.blk")), Join(kSampleLines));
}

TEST(HandOver, FreshBlockIsWrittenInStorageOrderAndReadsBack) {
  // A block that was never read has no lines to follow, so its members are written in the order of
  // CommonMembers.
  CommonBlock b;
  b.AccountNumber = "ACME";
  // Quotes and backslashes must be escaped to read back. So must control bytes and those from 0x80
  // up, which are written as \x and two capital hexadecimal digits.
  b.CompanyName = "\"Q\" \\ CO";
  b.SuiRate = 0.034;
  // A fee may be negative, which a rate may not.
  b.FeePerCheque = -1.25;
  b.CompressedPitch = "\x1b\x0f";
  b.CompanyAddress1 = "\x80\xff";
  const std::string text = FormatHandOver(b);

  std::vector<std::string> names;
  // Each round takes the name up to the equals sign and steps past the line end. It relies on
  // every line having one: otherwise find gives npos, npos + 1 wraps to 0, and the loop starts
  // again from the top.
  for (std::size_t p = 0; p < text.size();) {
    const auto eq = text.find('=', p);
    names.push_back(text.substr(p, eq - p));
    p = text.find('\n', p) + 1;
  }
  std::vector<std::string> storage;
  for (const CommonMember& m : CommonMembers()) storage.emplace_back(m.name);
  EXPECT_EQ(names, storage);
  EXPECT_EQ(storage.size(), 30u);
  EXPECT_NE(text.find("SuiRate=0.034\n"), std::string::npos);
  EXPECT_NE(text.find("CompanyAddress1=\"\\x80\\xFF\"\n"), std::string::npos);

  const CommonBlock back = ParseHandOver(text, "fresh.blk");
  EXPECT_EQ(back.CompanyName, b.CompanyName);
  EXPECT_EQ(back.CompressedPitch, b.CompressedPitch);
  EXPECT_EQ(back.CompanyAddress1, b.CompanyAddress1);
  EXPECT_DOUBLE_EQ(back.SuiRate, 0.034);
  EXPECT_DOUBLE_EQ(back.FeePerCheque, -1.25);
}

TEST(HandOver, NumberForms) {
  struct Row {
    std::string text;
    double value;
  };
  // A leading sign is read, and the digits on one side of the point may be left out. Exponents and
  // decimal commas are refused, as rows of DamageIsAClearError show.
  for (const Row& r : std::vector<Row>{{"0.034", 0.034}, {"-1.5", -1.5}, {"+2", 2},
                                       {"7.", 7}, {".5", 0.5}, {"0", 0}}) {
    std::vector<std::string> lines = kSampleLines;
    lines[15] = "FeePerCheque=" + r.text;
    EXPECT_DOUBLE_EQ(ParseHandOver(Join(lines), "f").FeePerCheque, r.value) << r.text;
  }
}

TEST(HandOver, RatesAreFractionsFromZeroToBelowOne) {
  // 0 is accepted and 1 is not, so 3.4 given for 0.034 is refused.
  for (const char* ok : {"0", "0.034", "0.999999"}) {
    std::vector<std::string> lines = kSampleLines;
    lines[6] = std::string("TrainingTaxRate=") + ok;
    EXPECT_NO_THROW(ParseHandOver(Join(lines), "f")) << ok;
  }
  // The refusals are rows of DamageIsAClearError.
}

TEST(HandOver, BlankLinesAreSkippedAndNotWrittenBack) {
  std::vector<std::string> lines = kSampleLines;
  lines.insert(lines.begin() + 5, "");
  lines.insert(lines.begin() + 1, "   \t");
  lines.push_back("");
  const CommonBlock b = ParseHandOver(Join(lines, "\r\n"), "run.blk");
  EXPECT_EQ(FormatHandOver(b), Join(kSampleLines));
  // Members are known by the lines they stand on in the file.
  EXPECT_EQ(b.LineOf("SuiRate"), 8);
  EXPECT_EQ(b.LineOf("MenuVersion"), 1);
  // Lines count from 1, which leaves 0 free for a name that is not in the file.
  EXPECT_EQ(b.LineOf("NoSuchMember"), 0);
  lines[7] = "SuiRate=x";
  EXPECT_TRUE(
      Throws<HandOverError>([&] { ParseHandOver(Join(lines), "run.blk"); },
                            [](const HandOverError& e) { EXPECT_EQ(e.line(), 8) << e.what(); }));
}

// Each damage names the file, the line and the member (where there is one).
TEST(HandOver, DamageIsAClearError) {
  struct Row {
    std::size_t index;      // line to replace (or insert before, or remove)
    std::string line;       // "" removes the line
    bool insert;
    // Counted from 1, so it is index + 1. A missing member has no line to name and gives 0.
    int expected_line;
    // Empty where the line is too damaged to yield a member's name.
    std::string member;
    std::string says;
  };
  // Each row damages one line of a sample that otherwise parses. In the row with control bytes,
  // ESC [ 2 J and BEL take 5 of the 40 bytes quoted, which leaves 35 for the x. In
  // CompanyName="A\" the backslash makes the last quote part of the value, so none is left to
  // close it.
  const std::vector<Row> rows = {
      {3, "FederalId", false, 4, "", "malformed line"},
      {3, "=95", false, 4, "", "malformed line"},
      {3, "Federal Id=\"1\"", false, 4, "", "malformed name"},
      {10, "\x1b[2J\x07" + std::string(300, 'x'), true, 11, "",
       // the first 40 bytes only, the control bytes escaped
       "malformed line \"\\x1B[2J\\x07" + std::string(35, 'x') + "\"..., expected"},
      {2, "CompanyName=ACME", false, 3, "CompanyName", "double quotes"},
      {2, "CompanyName=\"ACME", false, 3, "CompanyName", "closing double quote"},
      {2, "CompanyName=\"A\"B\"", false, 3, "CompanyName", "double quote inside"},
      {2, "CompanyName=\"A\\qB\"", false, 3, "CompanyName", "unknown escape"},
      {2, "CompanyName=\"A\\x4\"", false, 3, "CompanyName", "two hexadecimal digits"},
      {2, "CompanyName=\"A\\\"", false, 3, "CompanyName", "closing double quote"},
      {5, "SuiRate=abc", false, 6, "SuiRate", "\"abc\" is not a number"},
      {5, "SuiRate=\"0.034\"", false, 6, "SuiRate", "is not a number"},
      {5, "SuiRate=", false, 6, "SuiRate", "is not a number"},
      {5, "SuiRate=3,4", false, 6, "SuiRate", "is not a number"},
      {5, "SuiRate=1e5", false, 6, "SuiRate", "is not a number"},
      {5, "SuiRate= 0.034", false, 6, "SuiRate", "is not a number"},
      {5, "SuiRate=-1", false, 6, "SuiRate", "\"-1\" is not a rate: a rate is a fraction from 0 to below 1"},
      {5, "SuiRate=5", false, 6, "SuiRate", "is not a rate"},
      {6, "TrainingTaxRate=1", false, 7, "TrainingTaxRate", "is not a rate"},
      {13, "ReportSelector=-", false, 14, "ReportSelector", "is not a number"},
      {16, "", false, 0, "PayDate", "missing"},
      {32, "ChequeNumber=\"01046\"", true, 33, "ChequeNumber", "second time (first on line 32)"},
      {1, "AccountNumber=\"..001234\"", false, 2, "AccountNumber", "holds \"..\""},
      {1, "AccountNumber=\"\"", false, 2, "AccountNumber", "is empty"},
      {1, "AccountNumber=\"../x\"", false, 2, "AccountNumber",
       "member AccountNumber: \"../x\" holds a path separator; it must name a file in the data "
       "directory"},
  };
  for (const Row& r : rows) {
    std::vector<std::string> lines = kSampleLines;
    if (r.insert) {
      lines.insert(lines.begin() + static_cast<long>(r.index), r.line);
    } else if (r.line.empty()) {
      lines.erase(lines.begin() + static_cast<long>(r.index));
    } else {
      lines[r.index] = r.line;
    }
    // The file, line and member must be there as values of the error, and the line and member must
    // also be named in its text, except where the row has none.
    const auto names_the_damage = [&](const HandOverError& e) {
      const std::string what = e.what();
      EXPECT_EQ(e.file(), "/tmp/run.blk");
      EXPECT_EQ(e.line(), r.expected_line) << what;
      EXPECT_EQ(e.member(), r.member) << what;
      if (r.expected_line > 0) {
        EXPECT_NE(what.find("line " + std::to_string(r.expected_line)), std::string::npos) << what;
      }
      if (!r.member.empty()) {
        EXPECT_NE(what.find("member " + r.member), std::string::npos) << what;
      }
    };
    EXPECT_TRUE(ThrowsPayrollError<HandOverError>(
        err::kBadFileData, {"hand-over file \"/tmp/run.blk\"", r.says},
        [&] { ParseHandOver(Join(lines), "/tmp/run.blk"); }, names_the_damage))
        << "accepted: " << r.line;
  }
}

// What is not a hand-over file at all is refused before a byte is read:
// nothing waits on a FIFO, nothing reads a device without end.
TEST(HandOver, OnlyARegularFileOfAFewLinesIsRead) {
  ScratchDir dir;
  const std::string fifo = dir / "fifo.blk";
  // Nothing writes to this FIFO, so a plain open for reading would block the test for ever.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string padded = Join(kSampleLines);
  // 9 is the length of "MenuPad=" and the line end together, which brings the file to exactly the
  // limit.
  padded += "MenuPad=" + std::string(kHandOverLimit - padded.size() - 9, 'x') + "\n";
  ASSERT_EQ(padded.size(), kHandOverLimit);
  WriteBytes(dir / "limit.blk", padded);
  EXPECT_NO_THROW(ReadHandOver(dir / "limit.blk"));
  // One byte over the limit. That byte is only a blank line, which the parser would skip, so the
  // size alone is the reason to refuse it.
  WriteBytes(dir / "large.blk", padded + "\n");

  struct Row {
    std::string path;
    std::string says;
  };
  for (const Row& r : std::vector<Row>{{fifo, "is a pipe, not a hand-over file"},
                                       {dir.path(), "is a directory"},
                                       {"/dev/zero", "is a device"},
                                       {dir / "large.blk", "is larger than 65536 bytes"}}) {
    EXPECT_TRUE(Throws<HandOverError>(
        [&] { ReadHandOver(r.path); },
        [&](const HandOverError& e) {
          EXPECT_EQ(e.file(), r.path);
          EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }))
        << r.path;
  }
}

TEST(HandOver, APayRunPeriodEndsOnOrBeforeItsPayDateAndWithinAYear) {
  struct Row {
    std::string pay_date, period_end;
    std::string says;  // empty: accepted
  };
  // From 06/29/1988 to 06/29/1989 is 365 days, and one more reaches the pay date: 366, the longest
  // distance accepted. 06/28/1988 makes it 367.
  const std::vector<Row> rows = {
      {"06/30/1989", "06/30/1989", ""},
      {"06/30/1989", "06/29/1988", ""},  // 366 days, over the leap day of 1988
      {"03/01/1988", "02/29/1988", ""},
      {"06/30/1989", "06/30/1990", "the period ending 06/30/1990 is after the pay date 06/30/1989"},
      {"06/30/1989", "07/01/1989", "is after the pay date"},
      {"06/30/1989", "06/28/1988", "is more than 366 days before the pay date 06/30/1989"},
      // Not dates: the run's own check says so, this one leaves them.
      {"06/30/1989", "3/17/89", ""},
      {"02/30/1989", "06/30/1990", ""},
  };
  for (const Row& r : rows) {
    std::vector<std::string> lines = kSampleLines;
    lines[16] = "PayDate=\"" + r.pay_date + "\"";
    lines[17] = "PeriodEndingDate=\"" + r.period_end + "\"";
    const CommonBlock b = ParseHandOver(Join(lines), "run.blk");
    if (r.says.empty()) {
      EXPECT_NO_THROW(CheckPayRunMembers(b, "run.blk")) << r.pay_date << " " << r.period_end;
      continue;
    }
    EXPECT_TRUE(ThrowsPayrollError<HandOverError>(
        err::kBadFileData,
        {"hand-over file \"run.blk\", line 18, member PeriodEndingDate: ", r.says},
        [&] { CheckPayRunMembers(b, "run.blk"); },
        [](const HandOverError& e) {
          EXPECT_EQ(e.line(), 18);
          EXPECT_EQ(e.member(), "PeriodEndingDate");
        }))
        << r.pay_date << " " << r.period_end;
  }
}

TEST(HandOver, MissingFileNamesIt) {
  ScratchDir dir;
  const std::string path = dir / "none.blk";
  EXPECT_TRUE(
      ThrowsPayrollError<HandOverError>(err::kFileNotFound, path, [&] { ReadHandOver(path); }));
}

TEST(HandOver, WriteReplacesTheFileAtomicallyAndKeepsItsPermissions) {
  ScratchDir dir;
  const std::string path = dir / "run.blk";
  WriteBytes(path, Join(kSampleLines));
  // The mode is set outright, because the one WriteBytes leaves depends on the umask. A file put
  // in place by a rename brings its own mode, so the old one has to be carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  CommonBlock b = ReadHandOver(path);
  b.ChequeNumber = "01060";
  WriteHandOver(path, b);

  EXPECT_EQ(ReadHandOver(path).ChequeNumber, "01060");
  EXPECT_EQ(ReadBytes(path), FormatHandOver(b));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode holds as well.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

TEST(HandOver, FailedWriteLeavesNothingBehind) {
  ScratchDir dir;
  CommonBlock b = ParseHandOver(Join(kSampleLines), "x");
  // A missing directory on a write is "path not found", where a missing file on a read is "file
  // not found".
  EXPECT_TRUE(ThrowsPayrollError(err::kPathNotFound,
                                 [&] { WriteHandOver(dir / "no/such/dir/run.blk", b); }));
  // A directory in the way of the rename: it stays, and so does nothing else.
  const std::string in_the_way = dir / "run.blk";
  // A file cannot be renamed over a directory, so this write fails at its last step, when its
  // temporary file already exists and has to be removed.
  std::filesystem::create_directory(in_the_way);
  EXPECT_THROW(WriteHandOver(in_the_way, b), PayrollError);
  EXPECT_TRUE(std::filesystem::is_directory(in_the_way));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(AccountNumber, MustNameAFileInTheDataDirectory) {
  struct Row {
    std::string account;
    bool safe;
  };
  // A single dot is accepted, but two in a row are refused even inside a name, as in x..y. Both
  // kinds of slash count as separators, and a line break is refused too.
  for (const Row& r : std::vector<Row>{{"001234", true},
                                       {"ACME.1", true},
                                       {"A B", true},
                                       {"", false},
                                       {"a/b", false},
                                       {"/etc/passwd", false},
                                       {"a\\b", false},
                                       {"..", false},
                                       {"x..y", false},
                                       {"12\n3", false}}) {
    EXPECT_EQ(IsSafeAccountNumber(r.account), r.safe) << r.account;
    if (r.safe) {
      EXPECT_NO_THROW(CheckAccountNumber(r.account));
    } else {
      EXPECT_TRUE(ThrowsPayrollError(
          err::kBadInput, {}, [&] { CheckAccountNumber(r.account); },
          [](const PayrollError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("the account number ", 0), 0u) << e.what();
          }))
          << r.account;
    }
  }
  // Said once, wherever the number is checked.
  const std::string once =
      "the account number \"../x\" holds a path separator; it must name a file in the data "
      "directory";
  // CompanyFiles makes the same check. Comparing the whole message, not just a part, keeps the
  // wording of the two the same.
  for (auto check : std::vector<std::function<void()>>{[] { CheckAccountNumber("../x"); },
                                                       [] { CompanyFiles("/tmp/", "../x"); }}) {
    EXPECT_TRUE(
        Throws<PayrollError>(check, [&](const PayrollError& e) { EXPECT_EQ(e.what(), once); }));
  }
}

}  // namespace
}  // namespace payroll
