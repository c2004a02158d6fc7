// Every record layout against a record whose bytes were placed at their
// offsets by hand, and back: decode then encode gives the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "files/cheque.h"
#include "files/control.h"
#include "files/department.h"
#include "files/emp.h"
#include "files/encoding.h"
#include "files/netpay.h"
#include "files/pre.h"
#include "files/tax.h"
#include "files/ytd.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "tests/support/expect_error.h"

namespace payroll {
namespace {

using testing::ThrowsPayrollError;

// A record under construction: starts as '#' everywhere so that a field
// left out or placed at the wrong offset shows.
struct HandBuilt {
  explicit HandBuilt(std::size_t length) : bytes(length, '#') {}
  // Overwrites bytes in place, so the record keeps its length as long as the text fits, and a
  // later call may replace part of an earlier one. Returning the record lets the placements be
  // chained.
  HandBuilt& At(std::size_t offset, const std::string& b) {
    EXPECT_LE(offset + b.size(), bytes.size()) << offset;
    bytes.replace(offset, b.size(), b);
    return *this;
  }
  // Passes only when each byte has been placed, which shows that the fields cover the record
  // without a gap. The test values must not contain the byte 0x23 themselves, not even inside a
  // single.
  void ExpectFull() const { EXPECT_EQ(bytes.find('#'), std::string::npos) << bytes; }
  std::string bytes;
};

// Rounds to the nearest single before encoding. Amounts such as 1000.5 are exact and can be
// compared with a float literal; for one such as 75.13 the tests compare with ToSingle of the same
// number.
std::string Single(double v) { return EncodeSingle(ToSingle(v)); }

TEST(EmployeeRecord, FieldsAtTheirOffsets) {
  HandBuilt h(281);
  h.At(0, "1234").At(4, "A1").At(6, "SMITH          ").At(21, "JOHN      ").At(31, "Q")
      .At(32, "100 MAIN STREET          ").At(57, "SAN FRANCISCO       ").At(77, "CA")
      .At(79, "94105-1234").At(89, "123456789").At(98, "M").At(99, "12").At(101, "  15.75")
      .At(108, " 1234.5").At(115, "H").At(116, "U").At(117, "CC01").At(121, "   10.5")
      .At(128, "     20").At(135, "      3").At(142, "      4").At(149, " 1000.25")
      .At(157, "  500.75").At(165, "W").At(166, "415").At(169, "555").At(172, "1212")
      .At(176, "COMMENT TEXT 15").At(191, "1").At(192, "01151989").At(200, "02281988")
      .At(208, "03311987").At(216, "EXTRA TEXT").At(226, "04301986").At(234, "05311985")
      .At(242, "06  1984").At(250, "Y").At(251, "N").At(252, "X").At(253, "   1.25")
      .At(260, "   2.25").At(267, "   3.25").At(274, "   4.25");
  h.ExpectFull();

  // Fields are compared by name because the round trip at the end would also pass if decode and
  // encode swapped the same two fields. The texts keep their padding: numbers stay right-aligned
  // text and names keep their trailing blanks.
  const EmployeeRecord r = DecodeEmployee(h.bytes);
  EXPECT_EQ(r.EmployeeNumber, "1234");
  EXPECT_EQ(r.Department, "A1");
  EXPECT_EQ(r.LastName, "SMITH          ");
  EXPECT_EQ(r.FirstName, "JOHN      ");
  EXPECT_EQ(r.MiddleInitial, "Q");
  EXPECT_EQ(r.Street, "100 MAIN STREET          ");
  EXPECT_EQ(r.City, "SAN FRANCISCO       ");
  EXPECT_EQ(r.State, "CA");
  EXPECT_EQ(r.Zip, "94105-1234");
  EXPECT_EQ(r.Ssn, "123456789");
  EXPECT_EQ(r.MaritalStatus, "M");
  EXPECT_EQ(r.Exemptions, "12");
  EXPECT_EQ(r.PayRate1, "  15.75");
  EXPECT_EQ(r.PayRate2, " 1234.5");
  EXPECT_EQ(r.RateType1, "H");
  EXPECT_EQ(r.RateType2, "U");
  EXPECT_EQ(r.ChequeCode, "CC01");
  EXPECT_EQ(r.Deduction1, "   10.5");
  EXPECT_EQ(r.Deduction2, "     20");
  EXPECT_EQ(r.Deduction3, "      3");
  EXPECT_EQ(r.Deduction4, "      4");
  EXPECT_EQ(r.Balance3, " 1000.25");
  EXPECT_EQ(r.Balance4, "  500.75");
  EXPECT_EQ(r.PayFrequency, "W");
  EXPECT_EQ(r.PhoneAreaCode, "415");
  EXPECT_EQ(r.PhoneExchange, "555");
  EXPECT_EQ(r.PhoneLine, "1212");
  EXPECT_EQ(r.Comment, "COMMENT TEXT 15");
  EXPECT_EQ(r.ContractorFlag, "1");
  EXPECT_EQ(r.Date1, "01151989");
  EXPECT_EQ(r.Date2, "02281988");
  EXPECT_EQ(r.Date3, "03311987");
  EXPECT_EQ(r.ExtraText, "EXTRA TEXT");
  EXPECT_EQ(r.Date4, "04301986");
  EXPECT_EQ(r.RateChangeDate, "05311985");
  // The day is blank here, and the date is carried as eight characters without being checked or
  // completed.
  EXPECT_EQ(r.TerminationDate, "06  1984");
  EXPECT_EQ(r.FicaFlag, "Y");
  EXPECT_EQ(r.SdiFlag, "N");
  EXPECT_EQ(r.Flag3, "X");
  EXPECT_EQ(r.ExtraFederalTax, "   1.25");
  EXPECT_EQ(r.ExtraStateTax, "   2.25");
  EXPECT_EQ(r.FixedFederalTax, "   3.25");
  EXPECT_EQ(r.FixedStateTax, "   4.25");
  EXPECT_EQ(Encode(r), h.bytes);

  // The widths in the table, with the employee number's among them, have to add up to the record
  // length.
  int total = 0;
  for (const auto& f : EMP) total += f.width;
  EXPECT_EQ(total, 281);
}

TEST(EmployeeRecord, WrongLengthsAreRefused) {
  EXPECT_THROW(DecodeEmployee(std::string(280, ' ')), std::invalid_argument);
  // Encode does not pad or cut for the caller: a text field must already have its full width, or
  // the fields after it would move. Decode in turn takes nothing but the exact record length.
  EmployeeRecord r;
  r.LastName = "SMITH";  // not padded to its 15 characters
  EXPECT_THROW(Encode(r), std::logic_error);
  // Put right first, so that the second throw does not come from the name but from the date, which
  // has seven of its eight characters.
  r.LastName = Blanks(15);
  r.Date1 = "0115198";
  EXPECT_THROW(Encode(r), std::logic_error);
}

// Letters all along a record: every field holds something other than the
// blanks of a fresh record, and every single a normal value.
std::string Letters(std::size_t length) {
  std::string b(length, ' ');
  // Where a single lies, its exponent byte is a letter too, from 0x41 to 0x5A. That is well above
  // the exponents 0 to 2, at the low end, where bytes may not come back unchanged.
  for (std::size_t i = 0; i < length; ++i) b[i] = static_cast<char>('A' + i % 26);
  return b;
}

TEST(Records, EveryFieldOfARecordFullOfLettersDecodesAndEncodesBack) {
  const std::string emp_bytes = Letters(EmployeeRecord::kLength);
  EXPECT_EQ(Encode(DecodeEmployee(emp_bytes)), emp_bytes);
  const std::string ytd_bytes = Letters(YtdRecord::kLength);
  EXPECT_EQ(Encode(DecodeYtd(ytd_bytes)), ytd_bytes);
}

TEST(YtdRecord, FieldsAtTheirOffsets) {
  HandBuilt h(458);
  // The nine text-number groups: four quarters then the year.
  struct Group {
    // A group takes five times its width: the first runs from 0 to 44 and the last from 330 to
    // 369, just before the week counts at 370.
    std::size_t offset, width;
  } groups[] = {{0, 9}, {45, 9}, {90, 9}, {135, 7}, {170, 8}, {210, 8}, {250, 8}, {290, 8}, {330, 8}};
  for (std::size_t g = 0; g < 9; ++g)
    for (std::size_t k = 0; k < 5; ++k) {
      // The value tells where it belongs: group 4, third field, holds "4.3" with blanks in front
      // up to the width. A field read from the wrong group or quarter therefore shows in the
      // comparison.
      std::string v = std::to_string(g + 1) + "." + std::to_string(k + 1);
      h.At(groups[g].offset + k * groups[g].width, std::string(groups[g].width - v.size(), ' ') + v);
    }
  h.At(370, " 1").At(372, " 2").At(374, "13").At(376, " 0");
  // Four deduction groups of five singles, 20 bytes to a group. Group 4, quarter 4 holds 44 at 378
  // + 60 + 12 = 450, and its year holds 45 at 454, which ends the record at 458. Such small whole
  // numbers are exact in a single.
  for (std::size_t g = 0; g < 4; ++g)
    for (std::size_t k = 0; k < 5; ++k) h.At(378 + g * 20 + k * 4, Single(10.0 * (g + 1) + (k + 1)));
  h.ExpectFull();

  const YtdRecord r = DecodeYtd(h.bytes);
  EXPECT_EQ(r.GrossQ[0], "      1.1");
  EXPECT_EQ(r.GrossQ[3], "      1.4");
  EXPECT_EQ(r.GrossYtd, "      1.5");
  EXPECT_EQ(r.FederalTaxQ[1], "      2.2");
  EXPECT_EQ(r.FederalTaxYtd, "      2.5");
  EXPECT_EQ(r.StateTaxQ[2], "      3.3");
  EXPECT_EQ(r.StateTaxYtd, "      3.5");
  EXPECT_EQ(r.SdiQ[0], "    4.1");
  EXPECT_EQ(r.SdiYtd, "    4.5");
  EXPECT_EQ(r.FicaQ[3], "     5.4");
  EXPECT_EQ(r.FicaYtd, "     5.5");
  EXPECT_EQ(r.TipsQ[0], "     6.1");
  EXPECT_EQ(r.TipsYtd, "     6.5");
  EXPECT_EQ(r.MealsQ[1], "     7.2");
  EXPECT_EQ(r.MealsYtd, "     7.5");
  EXPECT_EQ(r.FutaWagesQ[2], "     8.3");
  EXPECT_EQ(r.FutaWagesYtd, "     8.5");
  EXPECT_EQ(r.SuiWagesQ[3], "     9.4");
  EXPECT_EQ(r.SuiWagesYtd, "     9.5");
  EXPECT_EQ(r.WeeksQ[2], "13");
  EXPECT_EQ(r.Deduction1Q[0], 11.0f);
  EXPECT_EQ(r.Deduction1Ytd, 15.0f);
  EXPECT_EQ(r.Deduction2Q[1], 22.0f);
  EXPECT_EQ(r.Deduction3Q[2], 33.0f);
  EXPECT_EQ(r.Deduction4Q[3], 44.0f);
  EXPECT_EQ(r.Deduction4Ytd, 45.0f);
  EXPECT_EQ(Encode(r), h.bytes);
}

TEST(YtdRecord, NeverWrittenReadsZeroEverywhere) {
  const YtdRecord r = DecodeYtd(Blanks(458));
  EXPECT_EQ(r, BlankYtdRecord());
  for (const auto* group : {&r.GrossQ, &r.FederalTaxQ, &r.StateTaxQ, &r.SdiQ, &r.FicaQ, &r.TipsQ,
                            &r.MealsQ, &r.FutaWagesQ, &r.SuiWagesQ, &r.WeeksQ})
    for (const auto& q : *group) EXPECT_EQ(ReadNumber(q), 0.0);
  for (const std::string* y : {&r.GrossYtd, &r.FederalTaxYtd, &r.StateTaxYtd, &r.SdiYtd,
                               &r.FicaYtd, &r.TipsYtd, &r.MealsYtd, &r.FutaWagesYtd, &r.SuiWagesYtd})
    EXPECT_EQ(ReadNumber(*y), 0.0);
  // Four blanks decode to a tiny positive single and not to 0, so the deductions are compared
  // after rounding to cents. The text fields above read as exactly 0.
  EXPECT_EQ(RoundCents(r.Deduction1Q[0]), 0.0);
  EXPECT_EQ(RoundCents(r.Deduction4Ytd), 0.0);
  EXPECT_EQ(Encode(r), Blanks(458));  // written back, still blank

  // The twenty zero singles the opening of the run totals gives it.
  YtdRecord z = r;
  // The year fields are separate members, so the fill covers the 16 quarters and the next line the
  // other 4.
  for (auto* g : {&z.Deduction1Q, &z.Deduction2Q, &z.Deduction3Q, &z.Deduction4Q}) g->fill(0.0f);
  z.Deduction1Ytd = z.Deduction2Ytd = z.Deduction3Ytd = z.Deduction4Ytd = 0.0f;
  const std::string bytes = Encode(z);
  EXPECT_EQ(bytes.substr(0, 378), Blanks(378));
  // Zero singles are 80 zero bytes, not blanks. Both forms round to 0.00, but they differ in the
  // file, so a record that was opened can be told from one never written.
  EXPECT_EQ(bytes.substr(378), std::string(80, '\0'));
}

TEST(YtdRecord, AGrossFillingItsFieldKeepsEveryDigitAndOneTooWideLosesItsLast) {
  // PutNumber takes the width from the string it writes into, so the record has to start with its
  // fields already padded.
  YtdRecord r = BlankYtdRecord();
  PutNumber(r.GrossQ[1], 123456.78);
  PutNumber(r.GrossQ[2], 1234567.89);
  const YtdRecord back = DecodeYtd(Encode(r));
  EXPECT_EQ(back.GrossQ[1], "123456.78");
  EXPECT_EQ(ReadNumber(back.GrossQ[1]), 123456.78);
  // With its leading blank the number is 11 characters. Dropping the blank would still leave 10
  // for a field of 9, so the blank stays and the text is cut on the right. The first amount is 9
  // characters without its blank and fits.
  EXPECT_EQ(back.GrossQ[2], " 1234567.");
}

TEST(PayInputRecord, FieldsAtTheirOffsets) {
  HandBuilt h(217);
  h.At(0, "  17");
  // The 27 input fields, at offsets worked out from the table's widths.
  const std::pair<std::size_t, std::string> inputs[] = {
      {4, " 40.00"},   {10, "  2.50"},   {16, "  1.25"},    {22, "  12.50"},  {29, "  13.00"},
      {36, "  8.00"},  {42, "  1.00"},   {48, "  0.50"},    {54, "  20.00"},  {61, "  21.00"},
      {68, "   5.5"},  {74, " 1000.00"}, {82, "   12.34"},  {90, "   56.78"}, {98, "W"},
      {99, "BNUS"},    {103, "    3"},   {108, "T"},        {109, "  800.00"}, {117, "  100.00"},
      {125, "  61.20"}, {132, "   25.00"}, {140, "  8.00"}, {146, "   1.00"}, {153, "   2.00"},
      {160, "   3.00"}, {167, "   4.00"}};
  for (const auto& [off, text] : inputs) h.At(off, text);
  std::string tail = "\x01\xFF menu program bytes \x7F\x80";
  // Zero bytes fill the tail up to 36, which takes it from 181 to the end of the record at 217.
  // Together with 0xFF and 0x80 they show that this part is carried as raw bytes.
  tail.resize(36, '\0');
  h.At(174, "B2").At(176, "R123").At(180, "1").At(181, tail);
  h.ExpectFull();

  const PayInputRecord r = DecodePayInput(h.bytes);
  EXPECT_EQ(r.EmployeeNumber, "  17");
  // The inputs are listed in the order of the PRE table, so the same k picks the expected text,
  // the decoded field and the name shown on failure.
  for (int k = 0; k < kInputFieldCount; ++k)
    EXPECT_EQ(r.InputFields[static_cast<std::size_t>(k)], inputs[k].second) << PRE[static_cast<std::size_t>(k)].name;
  // The enumerators index the same array: SortNumber is the entry at offset 103, and
  // Deduction4Override the last one, at 167.
  EXPECT_EQ(r[SortNumber], "    3");
  EXPECT_EQ(r[Deduction4Override], "   4.00");
  EXPECT_EQ(r.VoidDepartment, "B2");
  EXPECT_EQ(r.EntryReference, "R123");
  EXPECT_EQ(r.VoidFlag, "1");
  EXPECT_EQ(r.Unused, tail);
  EXPECT_EQ(Encode(r), h.bytes);
}

TEST(ControlRecord, TwoFieldsOfSix) {
  const ControlRecord r = DecodeControl("    12    34");
  EXPECT_EQ(r.First, "    12");
  EXPECT_EQ(r.Second, "    34");
  EXPECT_EQ(ReadNumber(r.First), 12.0);
  EXPECT_EQ(Encode(r), "    12    34");

  struct Row {
    double first;
    const char* second;
    const char* bytes;
  } rows[] = {
      {125, "01045", "   125 01045"},
      {0, "0", "     0     0"},
      {12, "", "    12      "},
      {99999, "99999", " 99999 99999"},
      {100000, "00001", "100000 00001"},  // six digits: the blank goes, not the last digit
  };
  // Both fields are right-aligned in six characters, but the second is handled as text: "01045"
  // keeps its leading zero, and an empty one gives six blanks.
  for (const auto& r : rows) EXPECT_EQ(Encode(MakeControlRecord(r.first, r.second)), r.bytes);
  // Seven digits do not fit even without the blank. The record is refused, where PutNumber alone
  // would cut the number and leave a different one.
  EXPECT_THROW(MakeControlRecord(1000000, "1"), PayrollError);
  EXPECT_THROW(MakeControlRecord(1, "1234567"), PayrollError);
}

TEST(TaxAccumulatorRecord, NewRecordBytes) {
  const std::string b = Encode(NewTaxAccumulatorRecord("1234"));
  ASSERT_EQ(b.size(), 762u);
  // The 52 singles and the 52 dates are one for each of 13 weeks in 4 quarters. With the 72
  // singles after them and 6 characters of account number they make 208 + 260 + 288 + 6 = 762
  // bytes.
  EXPECT_EQ(b.substr(0, 208), std::string(208, '\0'));  // 52 zero singles
  EXPECT_EQ(b.substr(208, 260), Blanks(260));           // 52 dates of five blanks
  EXPECT_EQ(b.substr(468, 288), std::string(288, '\0'));  // 72 zero singles
  EXPECT_EQ(b.substr(756), "1234  ");
  // An account number longer than its field is cut on the right, not refused; a shorter one is
  // padded with blanks, as above.
  EXPECT_EQ(Encode(NewTaxAccumulatorRecord("12345678")).substr(756), "123456");
}

TEST(TaxAccumulatorRecord, FieldsAtTheirOffsets) {
  HandBuilt h(762);
  // A base of zero singles and blank dates, laid down before the chosen fields are written over
  // it. Only the account number at 756 still holds '#' after this.
  h.At(0, std::string(208, '\0')).At(468, std::string(288, '\0')).At(208, Blanks(260));
  // Within a group the quarter runs fastest: week w, quarter q is element (w - 1) * 4 + (q - 1).
  // Week 13, quarter 4 is element 51, so its amount lies at 51 * 4 = 204 and its date at 208 + 51
  // * 5 = 463. Months work the same way: month 3, quarter 4 is element 11, at 484 + 44 = 528.
  h.At(0, Single(1.5))                 // (w1,q1)
      .At(4, Single(2.5))              // (w1,q2)
      .At(16, Single(3.5))             // (w2,q1)
      .At(204, Single(4.5))            // (w13,q4)
      .At(208, "01/06")                // date (w1,q1)
      .At(213, "04/07")                // date (w1,q2)
      .At(463, "12/29")                // date (w13,q4)
      .At(468, Single(5.5))            // FederalUndeposited q1
      .At(480, Single(6.5))            // FederalUndeposited q4
      .At(484, Single(7.5))            // FederalMonthly (m1,q1)
      .At(528, Single(8.5))            // FederalMonthly (m3,q4)
      .At(548, Single(9.5))            // StateTaxMonthly (m2,q1)
      .At(580, Single(10.5))           // SdiMonthly (m1,q1)
      .At(672, Single(11.5))           // SuiWagesMonthly (m3,q4)
      .At(676, Single(12.5))           // FutaUndepositedWages
      .At(680, Single(13.5))           // FutaLastQuarter
      .At(692, Single(14.5))           // FutaStarted
      .At(736, Single(15.5))           // StateUndeposited q4
      .At(740, Single(16.5))           // SdiUndeposited q1
      .At(756, "ACC001");
  h.ExpectFull();

  const TaxAccumulatorRecord r = DecodeTaxAccumulator(h.bytes);
  using T = TaxAccumulatorRecord;
  // Week, Month and Quarter take numbers counted from 1 and give the index into the flat array, so
  // calling code need not repeat the arithmetic.
  EXPECT_EQ(r.WeeklyLiability[T::Week(1, 1)], 1.5f);
  EXPECT_EQ(r.WeeklyLiability[T::Week(1, 2)], 2.5f);
  EXPECT_EQ(r.WeeklyLiability[T::Week(2, 1)], 3.5f);
  EXPECT_EQ(r.WeeklyLiability[T::Week(13, 4)], 4.5f);
  EXPECT_EQ(r.WeeklyPayDate[T::Week(1, 1)], "01/06");
  EXPECT_EQ(r.WeeklyPayDate[T::Week(1, 2)], "04/07");
  EXPECT_EQ(r.WeeklyPayDate[T::Week(13, 4)], "12/29");
  // No date was placed for this week, so it shows the five blanks of the base.
  EXPECT_EQ(r.WeeklyPayDate[T::Week(5, 3)], "     ");
  EXPECT_EQ(r.FederalUndeposited[T::Quarter(1)], 5.5f);
  EXPECT_EQ(r.FederalUndeposited[T::Quarter(4)], 6.5f);
  EXPECT_EQ(r.FederalMonthly[T::Month(1, 1)], 7.5f);
  EXPECT_EQ(r.FederalMonthly[T::Month(3, 4)], 8.5f);
  EXPECT_EQ(r.StateTaxMonthly[T::Month(2, 1)], 9.5f);
  EXPECT_EQ(r.SdiMonthly[T::Month(1, 1)], 10.5f);
  EXPECT_EQ(r.SuiWagesMonthly[T::Month(3, 4)], 11.5f);
  // These three read single elements of one block that starts at 676: elements 0, 1 and 4, at 676,
  // 680 and 692.
  EXPECT_EQ(r.FutaUndepositedWages(), 12.5f);
  EXPECT_EQ(r.FutaLastQuarter(), 13.5f);
  EXPECT_EQ(r.FutaStarted(), 14.5f);
  EXPECT_EQ(r.StateUndeposited[T::Quarter(4)], 15.5f);
  EXPECT_EQ(r.SdiUndeposited[T::Quarter(1)], 16.5f);
  EXPECT_EQ(r.AccountNumber, "ACC001");
  EXPECT_EQ(Encode(r), h.bytes);
}

TEST(ChequeRecord, FieldsAtTheirOffsets) {
  HandBuilt h(94);
  // Twelve singles follow the date, from 8 to 55. The three hours at 84, 86 and 88 are two-byte
  // integers, low byte first, and the bonus single comes after them at 90.
  h.At(0, "01/13/89").At(8, Single(1000.5)).At(12, Single(150.25)).At(16, Single(75.13))
      .At(20, Single(40.2)).At(24, Single(9.0)).At(28, Single(12.34)).At(32, Single(5.0))
      .At(36, Single(1.0)).At(40, Single(2.0)).At(44, Single(3.0)).At(48, Single(4.0))
      .At(52, Single(710.93)).At(56, "N").At(57, "  17").At(61, "BNUS").At(65, "A1")
      .At(67, "01045").At(72, Single(800.0)).At(76, Single(150.0)).At(80, Single(50.5))
      .At(84, std::string("\x28\x00", 2)).At(86, std::string("\x05\x00", 2))
      .At(88, std::string("\xFF\xFF", 2)).At(90, Single(0.5));
  h.ExpectFull();

  const ChequeRecord r = DecodeCheque(h.bytes);
  EXPECT_EQ(r.PayDate, "01/13/89");
  EXPECT_EQ(r.GrossPay, 1000.5f);
  EXPECT_EQ(r.FederalTax, 150.25f);
  // 75.13 has no exact single, so the expected value is rounded in the same way as the stored one.
  EXPECT_EQ(r.FicaTax, ToSingle(75.13));
  EXPECT_EQ(r.StateTax, ToSingle(40.2));
  EXPECT_EQ(r.SdiTax, 9.0f);
  EXPECT_EQ(r.Tips, ToSingle(12.34));
  EXPECT_EQ(r.Meals, 5.0f);
  EXPECT_EQ(r.Deduction1, 1.0f);
  EXPECT_EQ(r.Deduction2, 2.0f);
  EXPECT_EQ(r.Deduction3, 3.0f);
  EXPECT_EQ(r.Deduction4, 4.0f);
  EXPECT_EQ(r.NetPay, ToSingle(710.93));
  EXPECT_EQ(r.Status, "N");
  EXPECT_EQ(r.EmployeeNumber, "  17");
  EXPECT_EQ(r.ChequeCode, "BNUS");
  EXPECT_EQ(r.Department, "A1");
  EXPECT_EQ(r.ChequeNumber, "01045");
  EXPECT_EQ(r.RegularPay, 800.0f);
  EXPECT_EQ(r.OvertimePay, 150.0f);
  EXPECT_EQ(r.DoubleTimePay, 50.5f);
  EXPECT_EQ(r.RegularHours, 40);
  EXPECT_EQ(r.OvertimeHours, 5);
  // The bytes FF FF are -1: the hours are signed, and a negative count survives the round trip.
  EXPECT_EQ(r.DoubleTimeHours, -1);
  EXPECT_EQ(r.BonusPay, 0.5f);
  EXPECT_EQ(Encode(r), h.bytes);
}

TEST(ChequeRecord, WholeHours) {
  struct Row {
    double hours;
    int whole;
  } rows[] = {{40, 40}, {37.5, 38}, {36.5, 37}, {37.4, 37}, {37.6, 38}, {0.5, 1}, {-0.5, -1}, {-2.5, -3}, {0, 0}};
  // Halves go away from zero. 36.5 is the row that tells this from rounding to even, which would
  // give 36, and -2.5 does the same below zero.
  for (const auto& r : rows) EXPECT_EQ(WholeHours(r.hours), r.whole) << r.hours;
  // The result has to fit the cheque's 16-bit hours, which end at 32767. NaN compares false with
  // any limit, so it needs a row of its own.
  EXPECT_THROW(WholeHours(40000), PayrollError);
  EXPECT_THROW(WholeHours(std::nan("")), PayrollError);
}

TEST(NetPayRecord, DetailAndDateForms) {
  HandBuilt d(9);
  d.At(0, "  17").At(4, Single(710.93)).At(8, "2");
  d.ExpectFull();
  const NetPayRecord r = DecodeNetPay(d.bytes);
  EXPECT_EQ(r.EmployeeNumber, "  17");
  EXPECT_EQ(r.NetPay, ToSingle(710.93));
  EXPECT_EQ(r.PassDigit, "2");
  EXPECT_EQ(Encode(r), d.bytes);

  // The date form has the same nine bytes in total as the detail form, 4 + 4 + 1, so the length
  // cannot tell them apart and the caller chooses the decoder.
  const NetPayDateRecord t = DecodeNetPayDate("011319891");
  EXPECT_EQ(t.MonthDay, "0113");
  EXPECT_EQ(t.Year, "1989");
  EXPECT_EQ(t.PassDigit, "1");
  EXPECT_EQ(Encode(t), "011319891");

  // The two separators are dropped, and either slashes or dashes will do. The refused dates below
  // show the limits: both separators must be the same, month and day have two digits, and the year
  // has four.
  EXPECT_EQ(Encode(MakeNetPayDateRecord("01/13/1989", "1")), "011319891");
  EXPECT_EQ(Encode(MakeNetPayDateRecord("12-31-1989", " ")), "12311989 ");
  for (const char* bad : {"1/13/1989", "01/13/89", "01/13-1989", "AB/13/1989", ""})
    EXPECT_THROW(MakeNetPayDateRecord(bad, "1"), PayrollError) << bad;
}

TEST(DepartmentRecord, DepartmentAndHeaderForms) {
  HandBuilt h(46);
  h.At(0, "A1");
  // Eleven singles after the two-character code, from 2 to 45. The quarter in each amount is exact
  // in a single, so the values can be compared with float literals.
  for (std::size_t k = 0; k < 11; ++k) h.At(2 + 4 * k, Single(100.0 * (k + 1) + 0.25));
  h.ExpectFull();
  const DepartmentRecord r = DecodeDepartment(h.bytes);
  EXPECT_EQ(r.Code, "A1");
  EXPECT_EQ(r.RegularPay, 100.25f);
  EXPECT_EQ(r.OvertimePay, 200.25f);
  EXPECT_EQ(r.GrossPay, 300.25f);
  EXPECT_EQ(r.FederalTax, 400.25f);
  EXPECT_EQ(r.FicaTax, 500.25f);
  EXPECT_EQ(r.StateTax, 600.25f);
  EXPECT_EQ(r.SdiTax, 700.25f);
  EXPECT_EQ(r.Tips, 800.25f);
  EXPECT_EQ(r.Meals, 900.25f);
  EXPECT_EQ(r.Deductions, 1000.25f);
  EXPECT_EQ(r.NetPay, 1100.25f);
  // kAmounts holds pointers to the members in record order. Code that loops over it relies on
  // entry k being the single at 2 + 4 * k, so the order is checked apart from the names.
  for (std::size_t k = 0; k < 11; ++k)
    EXPECT_EQ(r.*DepartmentRecord::kAmounts[k], static_cast<float>(100.0 * (k + 1) + 0.25));
  EXPECT_EQ(Encode(r), h.bytes);

  // The header: only the count means anything; the rest is written blank.
  std::string header(46, 'Z');
  // The count takes the place of the first amount, at 2. The 'Z' bytes around it show that
  // decoding ignores them and that they are not written back.
  header.replace(2, 4, Single(3));
  const DepartmentHeaderRecord hr = DecodeDepartmentHeader(header);
  EXPECT_EQ(hr.Count, 3.0f);
  EXPECT_EQ(DepartmentCount(hr, 99, "X.DPT"), 3);
  EXPECT_EQ(Encode(hr), "  " + Single(3) + Blanks(40));
  // A fresh header counts 0, written as four zero bytes and not as blanks.
  EXPECT_EQ(Encode(DepartmentHeaderRecord{}), "  " + std::string(4, '\0') + Blanks(40));

  // A count must be a whole number from 0 to the limit of 99 given by the caller. 100 is the first
  // one too large, and 1e30 would not fit an int at all: C++ leaves that conversion undefined, so
  // the value has to be refused before it. The file name is passed in so that the error can name
  // the file.
  for (float bad : {-1.0f, 2.5f, 100.0f, 1e30f}) {
    EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, "1234.DPT", [&] {
      DepartmentCount(DepartmentHeaderRecord{bad}, 99, "1234.DPT");
    })) << bad;
  }
}

}  // namespace
}  // namespace payroll
