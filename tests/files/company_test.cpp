/*
 * Tests the files of one company: their names and record lengths, the control file, the copying
 * between master and work files, and the record formats. Most tests write raw bytes into a scratch
 * directory, act through CompanyFiles and compare the bytes that result, so they pin the layout on
 * disk as well as the behaviour. RefreshWorkFiles copies EMP and YTD to WRK and BAK, and
 * CommitWorkFiles copies them back; both take the number of records to copy.
 */
#include "files/company.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "files/cheque.h"
#include "files/emp.h"
#include "files/encoding.h"
#include "files/netpay.h"
#include "files/pre.h"
#include "files/ytd.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_dir.h"

namespace payroll {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::ThrowsPayrollError;
using testing::WriteBytes;

// n records of length len, record k filled with the character base + k.
std::string Records(int n, std::size_t len, char base) {
  std::string s;
  // Counting starts at 1, so the base character itself is not used: Records(3, 281, 'a') is a
  // record of b, one of c and one of d. Different bases show which file a record came from.
  for (int k = 1; k <= n; ++k) s += std::string(len, static_cast<char>(base + k));
  return s;
}

class Company : public ::testing::Test {
 protected:
  std::string Path(const char* ext) const { return dir.file(std::string("1234.") + ext); }
  // Must be declared before files, whose initializer calls dir.prefix(); members are initialized
  // in the order of their declaration.
  ScratchDir dir;
  CompanyFiles files{dir.prefix(), "1234"};
};

TEST(CompanyNames, DataPathAccountAndExtension) {
  const CompanyFiles c("C:\\PAY\\", "1234");
  EXPECT_EQ(c.FileName(CompanyFile::kEmployee), "C:\\PAY\\1234.EMP");
  EXPECT_EQ(c.FileName("GL"), "C:\\PAY\\1234.GL");
  // The ledger name does not contain the account number 1234.
  EXPECT_EQ(c.LedgerFileName(), "C:\\PAY\\000001.GL");
  // The lengths are part of the file format, since a record's place follows from its number and
  // length. EMP and WRK must agree, as must YTD and BAK, because whole records are copied between
  // them.
  struct Row {
    CompanyFile f;
    const char* ext;
    std::size_t length;
  } rows[] = {
      {CompanyFile::kControl, "KEY", 12},        {CompanyFile::kEmployee, "EMP", 281},
      {CompanyFile::kEmployeeWork, "WRK", 281},  {CompanyFile::kYtd, "YTD", 458},
      {CompanyFile::kYtdWork, "BAK", 458},       {CompanyFile::kPayroll, "PAY", 217},
      {CompanyFile::kPrepaid, "PRE", 217},       {CompanyFile::kTaxAccumulator, "TAX", 762},
      {CompanyFile::kChequeHistory, "CHK", 94},  {CompanyFile::kNetPay, "NET", 9},
      {CompanyFile::kDepartment, "DPT", 46},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(ExtensionOf(r.f), r.ext);
    EXPECT_EQ(RecordLengthOf(r.f), r.length) << r.ext;
  }
  CommonBlock common;
  // The path is joined to the name as it stands, so it has to end in its own separator.
  common.DataPath = "/data/";
  common.AccountNumber = "77";
  EXPECT_EQ(CompanyFiles(common).FileName(CompanyFile::kTaxAccumulator), "/data/77.TAX");
}

TEST(CompanyNames, AccountNumbersThatLeaveTheFileSetAreRefused) {
  for (const char* bad : {"", "../X", "..", "A/B", "A\\B", "/etc", "1\n2"}) {
    EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, [&] { CompanyFiles("/data/", bad); })) << bad;
  }
  // The length is given because a plain literal would end at the zero byte and pass as "12".
  EXPECT_THROW(CompanyFiles("/data/", std::string("12\0", 3)), PayrollError);
  // A single dot inside the number is allowed; only the forms listed above and the zero byte are
  // refused here.
  EXPECT_NO_THROW(CompanyFiles("/data/", "A.B"));
}

TEST_F(Company, ControlRecords) {
  // Four records of 12 characters, one literal each, with two fields of six. Record 1 holds the
  // employee count and a blank second field.
  WriteBytes(Path("KEY"), "    12      " "     3     0" "     2     0" "   120 01040");
  EXPECT_EQ(files.EmployeeCount(), 12);
  EXPECT_EQ(ReadNumber(files.ReadControlRecord(2).First), 3);
  EXPECT_EQ(ReadNumber(files.ReadControlRecord(4).First), 120);

  // The end of a run.
  files.WriteControlRecord(2, 0, "0");
  files.WriteControlRecord(3, 0, "0");
  files.WriteControlRecord(4, 125, "01045");
  // Both fields are set to the right in six characters. The second is text, so 01045 keeps its
  // leading zero.
  EXPECT_EQ(ReadBytes(Path("KEY")), "    12      " "     0     0" "     0     0" "   125 01045");
  EXPECT_EQ(ReadNumber(files.ReadControlRecord(2).First), 0);
  EXPECT_EQ(files.ReadControlRecord(4).Second, " 01045");

  // A voucher number too wide for its field leaves the record as it was.
  EXPECT_THROW(files.WriteControlRecord(4, 1234567, "01046"), PayrollError);
  EXPECT_EQ(files.ReadControlRecord(4).First, "   125");
  EXPECT_THROW(files.ReadControlRecord(5), std::out_of_range);
}

TEST_F(Company, EmployeeCountMustBeAWholeNumber) {
  for (const char* first : {"  12.5", "    -1"}) {
    WriteBytes(Path("KEY"), std::string(first) + "      ");
    EXPECT_THROW(files.EmployeeCount(), PayrollError) << first;
  }
  // A blank count is not an error but means no employees.
  WriteBytes(Path("KEY"), "            ");
  EXPECT_EQ(files.EmployeeCount(), 0);
  WriteBytes(Path("KEY"), "    12");  // half a record: damaged
  EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, [&] { files.EmployeeCount(); }));
  std::filesystem::remove(Path("KEY"));
  EXPECT_TRUE(ThrowsPayrollError(err::kFileNotFound, Path("KEY"), [&] { files.EmployeeCount(); }));
  EXPECT_FALSE(files.Exists(CompanyFile::kControl));  // reading did not create it
}

TEST_F(Company, RefreshCopiesExactlyTheCountAndLeavesTheRest) {
  WriteBytes(Path("EMP"), Records(3, 281, 'a'));
  WriteBytes(Path("YTD"), Records(3, 458, 'A'));
  WriteBytes(Path("WRK"), Records(5, 281, '0'));
  files.RefreshWorkFiles(3);
  // Of the five old work records the first three are replaced, and those filled with 4 and 5 stay.
  EXPECT_EQ(ReadBytes(Path("WRK")), Records(3, 281, 'a') + Records(5, 281, '0').substr(3 * 281));
  EXPECT_EQ(ReadBytes(Path("BAK")), Records(3, 458, 'A'));  // created when missing

  // A count of 0 is valid and leaves the work files as they are.
  files.RefreshWorkFiles(0);
  EXPECT_EQ(ReadBytes(Path("BAK")), Records(3, 458, 'A'));
}

TEST_F(Company, RefreshFromAShortMasterIsAnError) {
  WriteBytes(Path("EMP"), Records(3, 281, 'a'));
  WriteBytes(Path("YTD"), Records(2, 458, 'A'));
  // EMP is long enough, so the error has to name YTD. The 3 is both the count asked for and the
  // first record YTD lacks.
  EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, {Path("YTD"), "3"},
                                 [&] { files.RefreshWorkFiles(3); }));
}

TEST_F(Company, CommitReplacesTheMastersAndKeepsRecordsBeyondTheCount) {
  WriteBytes(Path("EMP"), Records(5, 281, 'a'));
  WriteBytes(Path("YTD"), Records(5, 458, 'A'));
  WriteBytes(Path("WRK"), Records(3, 281, '0'));
  WriteBytes(Path("BAK"), Records(4, 458, '5'));
  files.CommitWorkFiles(3);
  // Records 1 to 3 come from the work file, while 4 and 5, filled with e and f, stay from the
  // master. BAK has a fourth record, which must not reach YTD because it lies beyond the count.
  EXPECT_EQ(ReadBytes(Path("EMP")), Records(3, 281, '0') + Records(5, 281, 'a').substr(3 * 281));
  EXPECT_EQ(ReadBytes(Path("YTD")), Records(3, 458, '5') + Records(5, 458, 'A').substr(3 * 458));
  int files_in_dir = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files_in_dir += e.is_regular_file();
  // The four are EMP, YTD, WRK and BAK.
  EXPECT_EQ(files_in_dir, 4);  // no temporary file left

  // A master shorter than the count grows to it.
  WriteBytes(Path("EMP"), Records(1, 281, 'a'));
  files.CommitWorkFiles(3);
  EXPECT_EQ(ReadBytes(Path("EMP")), Records(3, 281, '0'));
}

TEST_F(Company, CommitFromAShortWorkFileChangesNoMaster) {
  WriteBytes(Path("EMP"), Records(3, 281, 'a'));
  WriteBytes(Path("YTD"), Records(3, 458, 'A'));
  WriteBytes(Path("WRK"), Records(3, 281, '0'));
  WriteBytes(Path("BAK"), Records(2, 458, '5'));
  // WRK is complete and only BAK is short, yet EMP must stay unchanged too: a commit that cannot
  // finish may not replace one master alone.
  EXPECT_THROW(files.CommitWorkFiles(3), PayrollError);
  EXPECT_EQ(ReadBytes(Path("EMP")), Records(3, 281, 'a'));
  EXPECT_EQ(ReadBytes(Path("YTD")), Records(3, 458, 'A'));
}

// A commit killed at any moment leaves each master either as it was or
// fully new.
TEST_F(Company, CommitKilledMidwayLeavesEachMasterOldOrNew) {
  // Past 255 the fill characters wrap round and repeat, but old and new records of the same number
  // still differ, because their bases do. The extra z and Z records lie beyond the count and must
  // survive in both states.
  const int n = 400;
  const std::string old_emp = Records(n, 281, 'a') + std::string(281, 'z');
  const std::string old_ytd = Records(n, 458, 'A') + std::string(458, 'Z');
  const std::string new_emp = Records(n, 281, '0') + std::string(281, 'z');
  const std::string new_ytd = Records(n, 458, '5') + std::string(458, 'Z');
  WriteBytes(Path("WRK"), Records(n, 281, '0'));
  WriteBytes(Path("BAK"), Records(n, 458, '5'));
  // The fixed seed repeats the same delays from run to run, though where the kill lands still
  // depends on scheduling.
  std::mt19937 rng(7);
  int olds = 0, news = 0;
  for (int trial = 0; trial < 30; ++trial) {
    // An earlier trial may have finished its commit, so both masters are put back to the old state
    // each time.
    WriteBytes(Path("EMP"), old_emp);
    WriteBytes(Path("YTD"), old_ytd);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child leaves through _exit, so it neither goes on with the tests nor runs destructors
      // and exit handlers that belong to the parent.
      try {
        files.CommitWorkFiles(n);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    ::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(rng));
    ::kill(child, SIGKILL);
    // Waiting makes sure the child is gone before the files are read. If it had already finished,
    // the signal does nothing and waitpid still collects it.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string emp = ReadBytes(Path("EMP")), ytd = ReadBytes(Path("YTD"));
    EXPECT_TRUE(emp == old_emp || emp == new_emp) << "trial " << trial;
    EXPECT_TRUE(ytd == old_ytd || ytd == new_ytd) << "trial " << trial;
    // The check goes one way only. A new YTD beside an old EMP is a valid state between the two
    // replacements; a new EMP beside an old YTD is not.
    if (emp == new_emp) {
      EXPECT_EQ(ytd, new_ytd);  // year-to-date goes first
    }
    (emp == old_emp ? olds : news)++;
  }
  EXPECT_GT(olds + news, 0);
}

TEST_F(Company, NewTaxYearStartsFromBlankRecordsAndANewAccumulatorRecord) {
  const YtdRecord blank = DecodeYtd(std::string(458, ' '));
  EXPECT_EQ(ReadNumber(blank.GrossQ[0]), 0.0);
  // This field is a single, not text. Blank bytes read as a single need not be exactly 0, so it is
  // compared after rounding to cents.
  EXPECT_EQ(RoundCents(blank.Deduction1Ytd), 0.0);

  RecordFile tax = files.Open(CompanyFile::kTaxAccumulator);
  tax.Write(1, Encode(files.NewTaxAccumulatorRecord()));
  // The account number is padded with blanks to six characters.
  EXPECT_EQ(DecodeTaxAccumulator(tax.Read(1)).AccountNumber, "1234  ");
}

TEST_F(Company, ChequeOfVoucher125IsRecord125) {
  RecordFile chk = files.Open(CompanyFile::kChequeHistory);
  // Record 3 is written first and then 125, so the file has gaps. The count follows from the
  // highest record written: 125 records of 94 bytes.
  chk.Write(3, Encode(ChequeRecord{}));
  ChequeRecord c;
  c.PayDate = "01/13/89";
  // The amount is stored as a single, so it is made one here; otherwise the decoded record could
  // differ from c.
  c.NetPay = ToSingle(710.93);
  c.ChequeNumber = "01045";
  chk.Write(125, Encode(c));
  EXPECT_EQ(chk.Records(), 125);
  EXPECT_EQ(DecodeCheque(chk.Read(125)), c);
  EXPECT_EQ(ReadBytes(Path("CHK")).size(), 125u * 94u);
}

TEST_F(Company, PayInputFileOfThreeEntries) {
  std::string bytes;
  for (int k = 1; k <= 3; ++k) {
    PayInputRecord p;
    PutNumber(p.EmployeeNumber, k);
    PutNumber(p[RegularHours1], 40);
    // Bytes above 127 in the unused part must come back unchanged, as the comparison with the
    // original bytes below checks.
    p.Unused = std::string(36, static_cast<char>(0xB0 + k));  // anything at all
    bytes += Encode(p);
  }
  WriteBytes(Path("PAY"), bytes);
  const RecordFile pay = files.Open(CompanyFile::kPayroll, RecordFile::Access::kReadOnly);
  EXPECT_EQ(pay.Records(), 3);
  for (int k = 1; k <= 3; ++k) {
    const PayInputRecord p = DecodePayInput(pay.Read(k));
    EXPECT_EQ(ReadNumber(p.EmployeeNumber), k);
    EXPECT_EQ(p[RegularHours1], "    40");
    // Entry 2, for example, is the 217 bytes from offset 217.
    EXPECT_EQ(Encode(p), bytes.substr(static_cast<std::size_t>(k - 1) * 217, 217));
  }
}

TEST_F(Company, NetPayListOfTwoPrepaidAndThreePayrollEntries) {
  NetPayList list;
  list.Add("   1", 100.5, 2);
  list.Add("   2", 200.25, 2);
  list.Add("   1", 300, 1);
  list.Add("   3", 0, 1);
  list.Add("   4", -12.5, 1);
  list.AddDates("01-20-1989", "01/13/1989", "01/07/1989");
  // Five entries and three dates, each a record of its own.
  EXPECT_EQ(list.records(), 8);

  const std::string& b = list.contents();
  ASSERT_EQ(b.size(), 8u * 9u);
  const char* digits = "22111";
  // A record is four characters of employee number, four bytes of single and the pass digit, so
  // the digits stand at offsets 8, 17, 26, 35 and 44.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(b[static_cast<std::size_t>(k * 9 + 8)], digits[k]) << k;
  EXPECT_EQ(DecodeNetPay(b.substr(9, 9)).NetPay, 200.25f);
  EXPECT_EQ(b.substr(0, 4), "   1");
  EXPECT_EQ(b.substr(36, 8), "   4" + EncodeSingle(-12.5f));
  // The dates follow the five entries at offset 5 * 9 = 45. Each loses its separators and takes
  // the pass digit of the last entry, here 1.
  EXPECT_EQ(b.substr(45), "012019891" "011319891" "010719891");

  // With no entry before them the pass-digit place of the dates is blank.
  NetPayList empty;
  empty.AddDates("01-20-1989", "01/13/1989", "01/07/1989");
  EXPECT_EQ(empty.contents(), "01201989 " "01131989 " "01071989 ");

  // A bad date writes none of the three.
  NetPayList bad;
  // The first date is good and the second is not, so all three must be checked before one is
  // added.
  EXPECT_THROW(bad.AddDates("01-20-1989", "1/13/89", "01/07/1989"), PayrollError);
  EXPECT_EQ(bad.records(), 0);
  EXPECT_EQ(bad.contents(), "");
}

}  // namespace
}  // namespace payroll
