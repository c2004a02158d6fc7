// paydata show, export and import on company files: files written by hand
// as another program would write them, the round trip through CSV, and
// what a bad CSV row does (nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/control.h"
#include "files/encoding.h"
#include "frame/numbers.h"
#include "frame/text.h"
#include "tests/tools/tools_fixture.h"

namespace payroll {
namespace {

using testing::ReadBytes;
using testing::RunPaydata;
using testing::ScratchDir;
using testing::Snapshot;
using testing::WriteBytes;

// Runs the paydata program on scratch folders and compares its output, messages and files with
// bytes and text written out in the tests. The show tests build records from blanks and hand-made
// singles, so the decoder is checked against the layouts and not against the program's own writer.
// The DemoFiles tests start from a folder filled by the demo command, import CSV into it, and read
// the resulting records back at fixed offsets or through show. Refused imports are checked by a
// snapshot of the folder taken just before the run and compared just after it.
std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A record of blanks with byte strings placed at their offsets.
struct Bytes {
  explicit Bytes(std::size_t length) : b(length, ' ') {}
  // Replaces as many bytes as s holds, so the record keeps its length as long as s fits. A later
  // call overwrites an earlier one at the same offset, which lets a test fill a range with zeros
  // first and then set one field in it. Returning the record itself allows the calls to be
  // chained.
  Bytes& At(std::size_t offset, const std::string& s) {
    EXPECT_LE(offset + s.size(), b.size());
    b.replace(offset, s.size(), s);
    return *this;
  }
  std::string b;
};

// MBF singles worked out by hand: sign, exponent + 128, mantissa below an
// implied leading 1.
const std::string kOne("\x00\x00\x00\x81", 4);         // 1.0
// Byte 3 is the exponent: 0x82 - 0x80 = 2. Byte 2 is 0xA0, whose top bit is the sign. With the
// implied 1 in that bit's place the mantissa is again 0xA0, or 160/256 = 0.625, and 0.625 * 4 =
// 2.5, negative.
const std::string kMinus2_5("\x00\x00\xA0\x82", 4);    // -2.5
// The explicit length of 4 matters for these constants: built from the literal alone, the string
// would end at the first zero byte and here be empty.
const std::string kZero("\x00\x00\x00\x00", 4);
// 0x7A with the implied top bit is 0xFA = 250, and the exponent is 0x89 - 0x80 = 9, so the value
// is 250/256 * 512 = 500.
const std::string k500("\x00\x00\x7A\x89", 4);         // 500.0
// 0x5D with the implied top bit is 0xDD = 221, and the exponent is 8, so the value is 221/256 *
// 256 = 221.
const std::string k221("\x00\x00\x5D\x88", 4);         // 221.0

// Gives one JSON line for each record shown. A wrong exit status is reported but does not stop the
// caller, so callers assert the number of lines before they index into the result.
std::vector<std::string> ShowLines(const std::string& path) {
  const auto r = RunPaydata({"show", path});
  EXPECT_EQ(r.status, 0) << r.err;
  return testing::Lines(r.out);
}

TEST(PaydataShow, DecodesHandWrittenRecordsAsTheLayoutsSay) {
  ScratchDir d;

  // Each control record is two numbers, six characters wide: "    12" and " 01045". The second has
  // a leading zero, which show must drop to give 1045.
  WriteBytes(d.file("9.KEY"), "    12 01045" "     3     0");
  EXPECT_EQ(ShowLines(d.file("9.KEY")),
            (std::vector<std::string>{"{\"record\":1,\"First\":12,\"Second\":1045}",
                                      "{\"record\":2,\"First\":3,\"Second\":0}"}));

  // A cheque record: text, singles and int16 hours (40 and -1).
  Bytes chk(94);
  chk.At(0, "06/23/89").At(8, k500);
  // Eleven singles, from FederalTax at 12 to NetPay at 52. They need real zero bytes, since a
  // single left blank would be shown as null and not as 0.
  for (std::size_t at = 12; at < 56; at += 4) chk.At(at, kZero);
  chk.At(56, "N").At(57, " 110").At(61, "5130").At(65, "03").At(67, "00999");
  chk.At(72, k500).At(76, kZero).At(80, kZero);
  // The hours are two-byte integers, low byte first: 28 00 is 0x0028 = 40, and FF FF is -1. The
  // strings that hold zero bytes need their explicit length of 2.
  chk.At(84, std::string("\x28\x00", 2)).At(86, "\xFF\xFF").At(88, std::string("\x00\x00", 2));
  chk.At(90, kMinus2_5);
  WriteBytes(d.file("9.chk"), chk.b);  // the extension in any case
  EXPECT_EQ(ShowLines(d.file("9.chk")),
            std::vector<std::string>{
                "{\"record\":1,\"PayDate\":\"06/23/89\",\"GrossPay\":500,\"FederalTax\":0,"
                "\"FicaTax\":0,\"StateTax\":0,\"SdiTax\":0,\"Tips\":0,\"Meals\":0,"
                "\"Deduction1\":0,\"Deduction2\":0,\"Deduction3\":0,\"Deduction4\":0,"
                "\"NetPay\":0,\"Status\":\"N\",\"EmployeeNumber\":\" 110\",\"ChequeCode\":\"5130\","
                "\"Department\":\"03\",\"ChequeNumber\":\"00999\",\"RegularPay\":500,"
                "\"OvertimePay\":0,\"DoubleTimePay\":0,\"RegularHours\":40,\"OvertimeHours\":-1,"
                "\"DoubleTimeHours\":0,\"BonusPay\":-2.5}"});

  // A year-to-date record: text numbers right-aligned, a blank one, the
  // singles of the deduction groups (one of them never written: blanks).
  Bytes ytd(458);
  // Each amount is nine characters wide and a group is four quarters and a year-to-date figure.
  // GrossQ therefore fills 0 to 35, GrossYtd starts at 36 and the federal tax group at 45.
  // Quarters 3 and 4 stay blank and must come out as null.
  ytd.At(0, "   1234.5").At(9, "      .05").At(36, "  1234.55").At(45, "     -3.1");
  ytd.At(370, "13");
  // A deduction group is five singles, 20 bytes: four quarters from 378 and the year-to-date
  // figure at 394. The next group starts at 398 and is left blank on purpose. Its bytes 20 20 20
  // 20 would decode to 0.6255 * 2^-96, a tiny number that must not be shown as an amount.
  ytd.At(378, kOne).At(382, kMinus2_5).At(386, kZero).At(390, kZero).At(394, kZero);
  WriteBytes(d.file("9.YTD"), ytd.b);
  const auto y = ShowLines(d.file("9.YTD"));
  ASSERT_EQ(y.size(), 1u);
  for (const char* part :
       {"{\"record\":1,\"GrossQ\":[1234.5,0.05,null,null],\"GrossYtd\":1234.55,",
        "\"FederalTaxQ\":[-3.1,null,null,null],\"FederalTaxYtd\":null,",
        "\"WeeksQ\":[13,null,null,null],",
        "\"Deduction1Q\":[1,-2.5,0,0],\"Deduction1Ytd\":0,",
        // Four blanks, never written: null, not the 7.894796e-30 they decode to.
        "\"Deduction2Q\":[null,null,null,null],\"Deduction2Ytd\":null,"})
    EXPECT_NE(y[0].find(part), std::string::npos) << part << "\n" << y[0];

  // An employee with code page 437 text and a quote in it.
  Bytes emp(281);
  // 0xA5 is Ñ and 0x90 is É in code page 437. The literal is split after \xA5 because the
  // following A is itself a hex digit and would be taken into the escape.
  emp.At(0, " 101").At(4, "01").At(6, "PE\xA5" "A").At(21, "JOS\x90").At(176, "SAYS \"HI\"\\");
  // The eight digits at 192 are one run in the record but three fields in the output: month 03,
  // day 14 and year 1983.
  emp.At(101, "   11.5").At(99, " 3").At(192, "03141983");
  WriteBytes(d.file("9.EMP"), emp.b);
  const auto e = ShowLines(d.file("9.EMP"));
  ASSERT_EQ(e.size(), 1u);
  for (const char* part :
       {"{\"record\":1,\"EmployeeNumber\":101,\"Department\":\"01\",\"LastName\":\"PEÑA\","
        "\"FirstName\":\"JOSÉ\",",
        "\"Exemptions\":3,\"PayRate1\":11.5,\"PayRate2\":null,",
        "\"Comment\":\"SAYS \\\"HI\\\"\\\\\",",
        "\"Date1Month\":\"03\",\"Date1Day\":\"14\",\"Date1Year\":\"1983\","})
    EXPECT_NE(e[0].find(part), std::string::npos) << part << "\n" << e[0];

  // A void entry: the voided pay as singles behind 3 blanks; a control
  // byte in the menu program's part.
  Bytes pre(217);
  // Three blanks and a four-byte single fill the seven characters of a text amount, so the field
  // at 22 ends where the one at 29 begins.
  pre.At(0, " 106").At(4, "    34").At(22, "   " + k221).At(29, "   " + kZero);
  pre.At(54, "   " + kZero).At(82, "    32.5").At(109, "   253.5");
  // The "1" at 180 is the void flag. Void pay belongs to entries that carry it: the table of bad
  // rows further down has an import refused for giving VoidRegularPay without the flag.
  pre.At(174, "02").At(180, "1").At(181, "\x01XY");
  WriteBytes(d.file("9.PRE"), pre.b);
  const auto p = ShowLines(d.file("9.PRE"));
  ASSERT_EQ(p.size(), 1u);
  for (const char* part :
       {"{\"record\":1,\"EmployeeNumber\":106,\"RegularHours1\":34,",
        "\"RateThisPay1\":null,\"NewRate1\":null,",
        "\"Tips\":32.5,", "\"GrossOverride\":253.5,",
        "\"VoidDepartment\":\"02\",\"EntryReference\":\"\",\"VoidFlag\":\"1\",\"VoidRegularPay\":221,"
        "\"VoidOvertimePay\":0,\"VoidDoubleTimePay\":0,\"Unused\":\"\\u0001XY\"}"})
    EXPECT_NE(p[0].find(part), std::string::npos) << part << "\n" << p[0];

  // The two-form files: NET ends with three date records, DPT starts with
  // its header.
  WriteBytes(d.file("9.NET"), " 101" + k500 + "2" + "0623" + "1989" + "2" + "0630" + "1989" + "2" +
                                  "0624" + "1989" + "2");
  EXPECT_EQ(ShowLines(d.file("9.NET")),
            (std::vector<std::string>{
                "{\"record\":1,\"form\":\"detail\",\"EmployeeNumber\":\" 101\",\"NetPay\":500,\"PassDigit\":\"2\"}",
                "{\"record\":2,\"form\":\"date\",\"MonthDay\":\"0623\",\"Year\":\"1989\",\"PassDigit\":\"2\"}",
                "{\"record\":3,\"form\":\"date\",\"MonthDay\":\"0630\",\"Year\":\"1989\",\"PassDigit\":\"2\"}",
                "{\"record\":4,\"form\":\"date\",\"MonthDay\":\"0624\",\"Year\":\"1989\",\"PassDigit\":\"2\"}"}));
  Bytes header(46), dept(46);
  header.At(2, kOne);
  dept.At(0, "A1");
  for (std::size_t at = 2; at < 46; at += 4) dept.At(at, kZero);
  // Must come after the loop, which would otherwise put zero over it. GrossPay is the third
  // single: 2 + 2 * 4 = 10.
  dept.At(10, k500);
  WriteBytes(d.file("9.DPT"), header.b + dept.b);
  const auto dp = ShowLines(d.file("9.DPT"));
  ASSERT_EQ(dp.size(), 2u);
  EXPECT_EQ(dp[0], "{\"record\":1,\"form\":\"header\",\"Count\":1}");
  // rfind with position 0 can match only at the start of the line, so a result of 0 means that the
  // line begins with this text.
  EXPECT_EQ(dp[1].rfind("{\"record\":2,\"form\":\"department\",\"Code\":\"A1\",\"RegularPay\":0,"
                        "\"OvertimePay\":0,\"GrossPay\":500,", 0), 0u) << dp[1];

  // The deposit accumulators: tables as rows of quarters.
  Bytes tax(762);
  // 208 bytes are 52 singles, 13 rows of four quarters. The dates follow from 208 to 467, 52 of
  // them at five characters each, and stay blank but for one.
  for (std::size_t at = 0; at < 208; at += 4) tax.At(at, kZero);
  for (std::size_t at = 468; at < 756; at += 4) tax.At(at, kZero);
  // The quarter runs fastest within a table, so the second element of each is row 1, quarter 2:
  // byte 4 for the singles and 208 + 5 for the dates. The expected output has both values in the
  // second place of the first row.
  tax.At(4, k500).At(208 + 5, "06/30").At(756, "1234");
  WriteBytes(d.file("9.TAX"), tax.b);
  const auto t = ShowLines(d.file("9.TAX"));
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].rfind("{\"record\":1,\"WeeklyLiability\":[[0,500,0,0],[0,0,0,0],", 0), 0u) << t[0];
  EXPECT_NE(t[0].find("\"WeeklyPayDate\":[[\"\",\"06/30\",\"\",\"\"],[\"\",\"\",\"\",\"\"],"),
            std::string::npos) << t[0];
  EXPECT_NE(t[0].find("\"FutaBlock\":[[0,0,0,0],[0,0,0,0],[0,0,0,0]],"), std::string::npos);
  EXPECT_NE(t[0].find("\"AccountNumber\":\"1234\"}"), std::string::npos);
}

TEST(PaydataShow, RefusesFilesItCannotCutIntoRecords) {
  ScratchDir d;
  struct Case {
    std::string name;
    std::string bytes;
    std::string says;
  };
  // The lengths just miss: 662 bytes are two employee records and 100 bytes more, the control file
  // has 11 bytes where a record needs 12, and the 18 bytes of the NET file are two records, too
  // few for its three dates.
  const Case cases[] = {
      {"1.EMP", std::string(281 * 2 + 100, ' '), "2 records and 100 bytes over"},
      {"1.KEY", "    12     ", "not a whole number of 12-byte records"},
      {"1.NET", std::string(18, ' '), "three date records"},
      {"1.TXT", "x", "not a company file"},
      {"1.YTD", "", "cannot read"},  // written below as missing
  };
  for (const auto& c : cases) {
    if (c.name != "1.YTD") WriteBytes(d.file(c.name), c.bytes);
    const auto r = RunPaydata({"show", d.file(c.name)});
    EXPECT_EQ(r.status, 1) << c.name;
    // Nothing may be printed even where whole records come before the bad end, as in the employee
    // file with two of them.
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_NE(r.err.find(d.file(c.name)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// Each test gets a new folder filled by the demo command for account 1234, so a test may change or
// replace the files without any effect on the others.
class DemoFiles : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on a folder that was not filled.
  void SetUp() override { ASSERT_EQ(RunPaydata({"demo", demo.dir()}).status, 0); }
  std::string Company(const ScratchDir& d, const std::string& ext) const {
    return d.file("1234." + ext);
  }
  ScratchDir demo;
};

TEST_F(DemoFiles, ExportThenImportGivesEveryFileBackByteForByte) {
  ScratchDir csv, fresh;
  const char* kinds[] = {"KEY", "EMP", "WRK", "YTD", "BAK", "PAY", "PRE", "TAX", "CHK", "NET", "DPT"};
  for (const char* k : kinds) {
    const auto r = RunPaydata({"export", demo.dir(), k, csv.file(std::string(k) + ".csv")});
    ASSERT_EQ(r.status, 0) << k << ": " << r.err;
  }
  for (const char* k : kinds) {
    // The fresh folder has no hand-over file to take the account number from, so the command must
    // be given it. It becomes the name of the files written.
    const auto r = RunPaydata(
        {"import", "--account", "1234", fresh.dir(), k, csv.file(std::string(k) + ".csv")});
    ASSERT_EQ(r.status, 0) << k << ": " << r.err;
  }
  // Compared only after the last import, because importing a kind with a count also changes the
  // control file. The KEY file must still match once the others have been imported over it.
  for (const char* k : kinds)
    EXPECT_EQ(ReadBytes(Company(fresh, k)), ReadBytes(Company(demo, k))) << k;

  // Standard output and input work the same, and the kind is any case.
  const auto out = RunPaydata({"export", demo.dir(), "pre"});
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.out, ReadBytes(csv.file("PRE.csv")));
  ScratchDir again;
  // The exported text is handed to the program as its standard input, which the file name "-"
  // selects. This call also covers the --account=N spelling.
  ASSERT_EQ(RunPaydata({"import", "--account=1234", again.dir(), "PRE", "-"}, out.out).status, 0);
  EXPECT_EQ(ReadBytes(Company(again, "PRE")), ReadBytes(Company(demo, "PRE")));
}

TEST_F(DemoFiles, ImportSetsTheCountOfItsFileInTheControlFile) {
  // Kept from before the first import, so that the records an import must leave alone can be
  // compared with their old bytes.
  const std::string key = ReadBytes(Company(demo, "KEY"));
  WriteBytes(demo.file("emp.csv"), "EmployeeNumber,LastName\r\n1,ONE\r\n2,TWO\r\n");
  auto r = RunPaydata({"import", demo.dir(), "EMP", demo.file("emp.csv")});  // account from HANDOVER.TXT
  ASSERT_EQ(r.status, 0) << r.err;
  // Only the first 12-byte record changes: the count 2 in its first six characters and blanks in
  // the other six. The rest, from byte 12 on, is as the demo left it.
  EXPECT_EQ(ReadBytes(Company(demo, "KEY")), "     2      " + key.substr(12));
  EXPECT_EQ(ReadBytes(Company(demo, "EMP")).size(), 2u * 281);
  EXPECT_NE(r.out.find("record 1 (employee count) set to 2"), std::string::npos) << r.out;

  WriteBytes(demo.file("pay.csv"), "EmployeeNumber,RegularHours1\n1,40\n2,38.5\n7,1\n");
  r = RunPaydata({"import", demo.dir(), "PAY", demo.file("pay.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  // Employee 7 is not among the two just imported. That gives a message on standard error, yet the
  // import succeeds and the entry is stored and counted, as the 3 in the control file shows.
  EXPECT_NE(r.err.find("entry 3 is for employee \"   7\""), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(Company(demo, "KEY")), "     2      " "     3     0" + key.substr(24));

  WriteBytes(demo.file("pre.csv"), "EmployeeNumber\n");
  // A CSV with a header and no rows is valid input: it leaves an empty PRE file and a count of 0.
  ASSERT_EQ(RunPaydata({"import", demo.dir(), "PRE", demo.file("pre.csv")}).status, 0);
  EXPECT_EQ(ReadBytes(Company(demo, "KEY")), "     2      " "     3     0" "     0     0" + key.substr(36));
  EXPECT_EQ(ReadBytes(Company(demo, "PRE")), "");

  // A company without a control file gets one.
  ScratchDir fresh;
  ASSERT_EQ(RunPaydata({"import", "--account", "77", fresh.dir(), "EMP", demo.file("emp.csv")}).status, 0);
  // Four records of 12 bytes. The first has the employee count, and the others begin with a zero
  // count because nothing has been imported for them.
  EXPECT_EQ(ReadBytes(fresh.file("77.KEY")),
            "     2      " "     0     0" "     0     0" "     0 00000");
}

TEST_F(DemoFiles, ImportStoresTextAsCodePage437AndKeepsTheFormOfNumbers) {
  WriteBytes(demo.file("emp.csv"),
             "EmployeeNumber,LastName,Comment,PayRate1,PhoneLine,Deduction4\n"
             "0042,PEÑA,\"SAYS \"\"HI\"\", OK\",11.50,0101,0\n");
  ASSERT_EQ(RunPaydata({"import", demo.dir(), "EMP", demo.file("emp.csv")}).status, 0);
  const std::string r = ReadBytes(Company(demo, "EMP"));
  ASSERT_EQ(r.size(), 281u);
  // The digits are stored as given: the leading zeros of 0042 and the last zero of 11.50 survive,
  // which they would not if the cell went through a number and back.
  EXPECT_EQ(r.substr(0, 4), "0042");
  // Ñ is two bytes in the UTF-8 of the CSV and one in the record, so four characters and 11 blanks
  // fill the 15 bytes.
  EXPECT_EQ(r.substr(6, 15), "PE\xA5" "A           ");
  EXPECT_EQ(r.substr(176, 15), "SAYS \"HI\", OK  ");
  EXPECT_EQ(r.substr(101, 7), "  11.50");
  EXPECT_EQ(r.substr(172, 4), "0101");
  EXPECT_EQ(r.substr(142, 7), "      0");
  EXPECT_EQ(r.substr(121, 7), Blanks(7));  // not given: blank, not zero

  // A department history without its header row gets one that counts.
  WriteBytes(demo.file("dpt.csv"), "Form,Code,GrossPay\ndepartment,A1,500\ndepartment,B2,\n");
  ASSERT_EQ(RunPaydata({"import", demo.dir(), "DPT", demo.file("dpt.csv")}).status, 0);
  const auto lines = ShowLines(Company(demo, "DPT"));
  ASSERT_EQ(lines.size(), 3u);
  // The CSV has two department rows and no header row; the file has three records, the first made
  // by the import with the count 2.
  EXPECT_EQ(lines[0], "{\"record\":1,\"form\":\"header\",\"Count\":2}");
}

TEST_F(DemoFiles, ControlCharactersInATextAreRefusedAndCodePage437sOwnStay) {
  // A control character in a name reaches both printers as it stands: a
  // printer command in the text.
  struct Case {
    std::string cell;  // the LastName cell of row 2 of the CSV
    std::string says;  // after "bad.csv, line 2, column 2 (LastName): "; empty: stored
  };
  // The character position counts from 1 within the cell without its CSV quotes: in SMITH followed
  // by an escape it is 6, and in the quoted cell the line break after TWO is 4. The last case
  // holds only characters that code page 437 has at 0x80 and above, and is stored.
  const Case cases[] = {
      {"SMITH\x1b[2J", "\"SMITH\\x1B[2J\" holds the control character \"\\x1B\" at character 6"},
      {"BELL\x07", "\"BELL\\x07\" holds the control character \"\\x07\" at character 5"},
      {"TAB\tBED", "holds the control character \"\\x09\" at character 4"},
      {"\"TWO\nLINES\"", "holds the control character \"\\x0A\" at character 4"},
      {"RUB\x7f", "holds the control character \"\\x7F\" at character 4"},
      {"\x01", "holds the control character \"\\x01\" at character 1"},
      {"PEÑA ╔═╗ É", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QuoteText(c.cell));
    WriteBytes(demo.file("bad.csv"), "EmployeeNumber,LastName\n201,ADAMS\n202," + c.cell + "\n");
    // The bad row is the second: line 3.
    const auto before = Snapshot(demo.dir());
    const auto r = RunPaydata({"import", demo.dir(), "EMP", demo.file("bad.csv")});
    if (c.says.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      // The second record starts at 281 and its LastName at 6 within it. Ten characters take one
      // byte each, and five blanks fill the field to 15.
      EXPECT_EQ(ReadBytes(Company(demo, "EMP")).substr(281 + 6, 15), "PE\xA5" "A \xC9\xCD\xBB \x90     ");
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.csv, line 3, column 2 (LastName): "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << "wanted: " << c.says << "\ngot: " << r.err;
    EXPECT_EQ(Snapshot(demo.dir()), before);
  }
}

TEST_F(DemoFiles, ABadRowIsReportedWithItsPlaceAndNothingIsWritten) {
  struct Case {
    const char* kind;
    std::string csv;
    std::string says;
  };
  std::string too_many = "EmployeeNumber\n";
  for (int n = 1; n <= 501; ++n) too_many += std::to_string(n) + "\n";
  // From 131072 a single steps by 1/64 = 0.015625, wider than a cent. 131072.01 becomes
  // 131072.015625, which reads as .02, so it is refused. -250000.13 becomes -250000.125, which
  // reads as .12. The positive amount is accepted in the next test, because there the same half
  // cent reads as .13.
  const Case cases[] = {
      {"EMP", too_many, "bad.csv, line 502: the employee master file can hold at most 500 records"},
      {"EMP", "EmployeeNumber,LastName,PayRate1\n201,SMITH,9.5\n202,JONES,9.5O\n",
       "bad.csv, line 3, column 3 (PayRate1): \"9.5O\" is not a number"},
      {"EMP", "EmployeeNumber,LastNme\n201,SMITH\n",
       "bad.csv, line 1, column 2: \"LastNme\" is not a field of the employee master file"},
      {"EMP", "EmployeeNumber,Street,LastName\n201,\"12 MAIN ST\",SMITH\n202,,WOLFESCHLEGELSTEIN\n",
       "bad.csv, line 3, column 3 (LastName): \"WOLFESCHLEGELSTEIN\" has 18 characters, the field "
       "holds 15"},
      {"EMP", "EmployeeNumber,LastName\n201,SMITH\n202\n",
       "bad.csv, line 3, column 2 (LastName): the row has 1 field, the header 2"},
      {"EMP", "EmployeeNumber,LastName\n201,EURO\xE2\x82\xAC\n", "bad.csv, line 2, column 2 (LastName)"},
      {"EMP", "EmployeeNumber,PayRate1\n201,9.125\n", "more than two decimals"},
      {"EMP", "EmployeeNumber,Exemptions,Exemptions\n", "column 3 (Exemptions): the column is given twice"},
      {"YTD", "GrossQ[1],Deduction1Q[2]\n100,ten\n",
       "bad.csv, line 2, column 2 (Deduction1Q[2]): \"ten\" is not a number"},
      {"YTD", "GrossQ[5]\n1\n", "\"GrossQ[5]\" is not a field"},
      // A binary file given for the CSV: a short, escaped excerpt of it.
      {"EMP", "\x1b[2J" + std::string(200, 'x') + "\n",
       "bad.csv, line 1, column 1: \"\\x1B[2J" + std::string(36, 'x') + "\"... is not a field"},
      {"YTD", "Deduction1Ytd\n1" + std::string(40, '0') + "\n", "is outside the range of a single"},
      // A single holds every amount in cents only below 131,072.00.
      {"YTD", "Deduction1Ytd\n99999999999\n",
       "bad.csv, line 2, column 1 (Deduction1Ytd): \"99999999999\" cannot be kept to the cent in "
       "this single-precision field, which would hold 99999997952"},
      {"YTD", "Deduction1Ytd\n" + std::string(30, '7') + "\n", "cannot be kept to the cent"},
      {"CHK", "GrossPay\n131072.01\n", "which would hold 131072.02"},
      {"TAX", "FederalUndeposited[1]\n-250000.13\n", "which would hold -250000.12"},
      {"YTD", "Deduction1Q[3]\n0.005\n", "(Deduction1Q[3]): \"0.005\" has more than two decimals"},
      {"PAY", "EmployeeNumber,VoidFlag,VoidRegularPay\n101,,221\n",
       "line 2, column 3 (VoidRegularPay): VoidRegularPay is kept only in a void entry"},
      {"NET", "EmployeeNumber,NetPay\n101,5\n", "needs the column Form"},
      {"NET", "Form,EmployeeNumber,MonthDay\ndetail,101,\ndate,,0623\ndate,,0630\n",
       "exactly three date records"},
      {"NET", "Form,EmployeeNumber\nweekly,101\n", "column 1 (Form): \"weekly\" is no form"},
      {"NET", "Form,EmployeeNumber,MonthDay\ndate,101,0623\n",
       "column 2 (EmployeeNumber): a date record has no field EmployeeNumber"},
      {"KEY", "First,Second\n1,0\n", "a control file has 4 records"},
      {"DPT", "Form,Count,Code\nheader,3,\ndepartment,,A1\n",
       "bad.csv, line 2: the header's Count 3 is not the number of department records, 1"},
      {"DPT", "Form,Count,Code\nheader,,\ndepartment,,A1\n", "is not the number of department records"},
      {"PAY", "EmployeeNumber\n\"101\n", "bad.csv, line 2, character 1: the quoted field"},
  };
  for (const auto& c : cases) {
    WriteBytes(demo.file("bad.csv"), c.csv);
    const auto before = Snapshot(demo.dir());
    // Several cases have a good row ahead of the bad one, so the rows must be checked before the
    // first byte is written.
    const auto r = RunPaydata({"import", demo.dir(), c.kind, demo.file("bad.csv")});
    EXPECT_EQ(r.status, 1) << c.csv;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << "wanted: " << c.says << "\ngot: " << r.err;
    EXPECT_EQ(Snapshot(demo.dir()), before) << c.csv;  // no file changed, none left behind
  }
}

TEST_F(DemoFiles, ImportKeepsEveryAmountASingleHoldsToTheCent) {
  // The first of these is the last cent below 131072, where each cent still has a single of its
  // own. 131072.02 and 250000.13 lie above it and pass because the single nearest to them is read
  // back as the same cents.
  const char* amounts[] = {"131071.99", "99999.99", "-5.5", "0.01", "1.1", "131072.02",
                           "250000.13"};
  std::string csv = "Deduction1Ytd\n";
  for (const char* a : amounts) csv += std::string(a) + "\n";
  WriteBytes(demo.file("ytd.csv"), csv);
  ASSERT_EQ(RunPaydata({"import", demo.dir(), "YTD", demo.file("ytd.csv")}).status, 0);
  const auto lines = ShowLines(Company(demo, "YTD"));
  ASSERT_EQ(lines.size(), std::size(amounts));
  const std::string records = ReadBytes(Company(demo, "YTD"));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Deduction1Ytd is the single at 394 of a 458-byte record, so for k = 1 it is read at 852.
    const float stored = DecodeSingle(std::string_view(records).substr(k * 458 + 394, 4));
    EXPECT_DOUBLE_EQ(RoundCents(stored), std::stod(amounts[k])) << amounts[k];
  }

  // 250000.13 is held as 250000.125, whose shortest text 250000.12 would
  // name the wrong cents: export writes the cents the single is read as,
  // and import takes them back to the same bytes.
  const auto out = RunPaydata({"export", demo.dir(), "YTD"});
  ASSERT_EQ(out.status, 0);
  // The commas on both sides make this match a whole cell and not part of a longer number.
  EXPECT_NE(out.out.find(",250000.13,"), std::string::npos);
  EXPECT_EQ(out.out.find("250000.12"), std::string::npos);
  ScratchDir again;
  ASSERT_EQ(RunPaydata({"import", "--account=1234", again.dir(), "YTD", "-"}, out.out).status, 0);
  EXPECT_EQ(ReadBytes(Company(again, "YTD")), records);
}

TEST(PaydataCommandLine, UsageErrorsHelpAndExitStatus) {
  ScratchDir d;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;  // on standard output for 0, on standard error otherwise
  };
  // Status 2 is for a command line that cannot be carried out as written, and its message goes to
  // standard error. Status 1 is for a proper command that fails on the files, as when 5.EMP is
  // absent. An account number with a path separator counts as the former, since it would become
  // part of a file name.
  const Case cases[] = {
      {{}, 2, "usage: paydata COMMAND"},
      {{"--help"}, 0, "usage: paydata COMMAND"},
      {{"help"}, 0, "commands:"},
      {{"help", "import"}, 0, "usage: paydata import [--account N] DIR KIND CSV"},
      {{"export", "--help"}, 0, "usage: paydata export"},
      {{"show", "-h"}, 0, "usage: paydata show FILE"},
      {{"demo", "--help"}, 0, "HANDOVER.TXT"},
      {{"help", "frobnicate"}, 2, "no command \"frobnicate\""},
      {{"frobnicate"}, 2, "paydata: no command \"frobnicate\""},
      {{"show"}, 2, "paydata show: too few arguments"},
      {{"show", "a", "b"}, 2, "unexpected argument \"b\""},
      {{"demo", "--bogus", d.dir()}, 2, "paydata demo: unknown option --bogus"},
      {{"export", d.dir(), "XYZ"}, 2, "\"XYZ\" is no kind of company file"},
      {{"export", d.dir(), "EMP"}, 2, "give the number with --account"},
      {{"import", "--account"}, 2, "--account needs a value"},
      {{"import", "--account", "../x", d.dir(), "EMP", "x.csv"}, 2,
       "paydata import: the account number \"../x\" holds a path separator; it must name a file "
       "in the data directory\n"},
      {{"export", "--account", "5", d.dir(), "EMP"}, 1, "5.EMP does not exist"},
  };
  for (const auto& c : cases) {
    const auto r = RunPaydata(c.args);
    std::string all;
    for (const auto& a : c.args) all += a + " ";
    EXPECT_EQ(r.status, c.status) << all << r.err;
    const std::string& text = c.status == 0 ? r.out : r.err;
    EXPECT_NE(text.find(c.says), std::string::npos) << all << "\n" << text;
  }
}

}  // namespace
}  // namespace payroll
