// The generic view of the field tables, and byte strings through the record
// codecs unchanged.
#include "files/layout.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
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
#include "tests/support/expect_error.h"

namespace payroll {
namespace {

using testing::ThrowsPayrollError;

// Drives the round trip test below. Nothing ties this list to the enum, so a new kind has to be
// added here by hand, and also to ThroughCodec and to the rows of TablesDescribeTheRecordStructs.
constexpr RecordKind kEveryKind[] = {
    RecordKind::kControl,    RecordKind::kEmployee,   RecordKind::kYtd,
    RecordKind::kPayInput,   RecordKind::kTaxAccumulator, RecordKind::kCheque,
    RecordKind::kNetPay,     RecordKind::kNetPayDate, RecordKind::kDepartment,
    RecordKind::kDepartmentHeader,
};

// The field and element an element name such as "GrossQ[2]" names.
std::pair<const FieldSpec*, int> Element(const Layout& layout, std::string_view name) {
  for (const auto& f : layout.fields)
    for (int i = 0; i < f.count; ++i)
      if (ElementName(f, i) == name) return {&f, i};
  // The failure is recorded but the test goes on, so the caller still gets a valid field to point
  // at instead of a null pointer.
  ADD_FAILURE() << "no element " << name;
  return {&layout.fields.front(), 0};
}

// Decodes the bytes with the codec of the kind and encodes the result again. The switch has no
// default; a value outside its cases ends in the empty string, which cannot equal a record's
// bytes.
std::string ThroughCodec(RecordKind kind, const std::string& b) {
  switch (kind) {
    case RecordKind::kControl: return Encode(DecodeControl(b));
    case RecordKind::kEmployee: return Encode(DecodeEmployee(b));
    case RecordKind::kYtd: return Encode(DecodeYtd(b));
    case RecordKind::kPayInput: return Encode(DecodePayInput(b));
    case RecordKind::kTaxAccumulator: return Encode(DecodeTaxAccumulator(b));
    case RecordKind::kCheque: return Encode(DecodeCheque(b));
    case RecordKind::kNetPay: return Encode(DecodeNetPay(b));
    case RecordKind::kNetPayDate: return Encode(DecodeNetPayDate(b));
    case RecordKind::kDepartment: return Encode(DecodeDepartment(b));
    case RecordKind::kDepartmentHeader: return Encode(DecodeDepartmentHeader(b));
  }
  return {};
}

TEST(Layout, TablesDescribeTheRecordStructs) {
  struct Row {
    RecordKind kind;
    std::size_t length;
    std::size_t fields;
  } rows[] = {
      {RecordKind::kControl, ControlRecord::kLength, 2},
      {RecordKind::kEmployee, EmployeeRecord::kLength, 55},
      {RecordKind::kYtd, YtdRecord::kLength, 27},
      {RecordKind::kPayInput, PayInputRecord::kLength, 32},
      {RecordKind::kTaxAccumulator, TaxAccumulatorRecord::kLength, 11},
      {RecordKind::kCheque, ChequeRecord::kLength, 25},
      {RecordKind::kNetPay, NetPayRecord::kLength, 3},
      {RecordKind::kNetPayDate, NetPayDateRecord::kLength, 3},
      {RecordKind::kDepartment, DepartmentRecord::kLength, 12},
      {RecordKind::kDepartmentHeader, DepartmentHeaderRecord::kLength, 1},
  };
  // A layout is known by its name and form together, so the pair has to be unique. insert gives
  // false in second when the pair was there already.
  std::set<std::pair<std::string_view, std::string_view>> names;
  for (const auto& r : rows) {
    const Layout& l = LayoutOf(r.kind);
    EXPECT_EQ(l.kind, r.kind);
    EXPECT_EQ(l.length, r.length) << l.name;
    EXPECT_EQ(l.fields.size(), r.fields) << l.name;
    EXPECT_TRUE(names.insert({l.name, l.form}).second) << l.name;
    std::set<std::string_view> field_names;
    int at = 0;
    for (const auto& f : l.fields) {
      EXPECT_TRUE(field_names.insert(f.name).second) << l.name << " " << f.name;
      // The next field may start at or after the end of the one before, so gaps pass and overlaps
      // fail; at then moves to this field's end.
      EXPECT_GE(f.offset, at) << l.name << " " << f.name;  // in record order, no overlap
      at = f.end();
    }
    EXPECT_LE(static_cast<std::size_t>(at), l.length) << l.name;
  }
  // The employee layout is the EMP table in record order: entry 55 first.
  const Layout& emp = LayoutOf(RecordKind::kEmployee);
  EXPECT_EQ(emp.fields[0].name, "EmployeeNumber");
  // The employee number leads the layout, which shifts the other entries by one: EMP[0] is field 1
  // and EMP[53] is field 54, the last of the 55.
  for (std::size_t i = 0; i < 54; ++i) {
    EXPECT_EQ(emp.fields[i + 1].name, EMP[i].name);
    EXPECT_EQ(emp.fields[i + 1].width, EMP[i].width);
  }
  EXPECT_EQ(FindField(emp, "Exemptions")->encoding, Encoding::kWholeNumber);
  EXPECT_EQ(FindField(emp, "PayRate1")->encoding, Encoding::kNumber);
  // The termination date starts at 242 with a month of two characters, which puts its day at 244.
  EXPECT_EQ(FindField(emp, "TerminationDateDay")->offset, 244);
  EXPECT_EQ(FindField(LayoutOf(RecordKind::kPayInput), "SortNumber")->offset, 103);
  EXPECT_EQ(FindField(emp, "NoSuchField"), nullptr);
}

TEST(Layout, ElementNames) {
  const Layout& ytd = LayoutOf(RecordKind::kYtd);
  const Layout& tax = LayoutOf(RecordKind::kTaxAccumulator);
  struct Row {
    const Layout* layout;
    const char* name;
    const char* field;
    int element;
  } rows[] = {
      {&ytd, "GrossQ[1]", "GrossQ", 0},        {&ytd, "GrossQ[4]", "GrossQ", 3},
      {&ytd, "GrossYtd", "GrossYtd", 0},       {&ytd, "WeeksQ[3]", "WeeksQ", 2},
      {&tax, "WeeklyLiability[1,1]", "WeeklyLiability", 0},
      {&tax, "WeeklyLiability[1,2]", "WeeklyLiability", 1},
      {&tax, "WeeklyLiability[13,4]", "WeeklyLiability", 51},
      {&tax, "FutaBlock[2,1]", "FutaBlock", 4},
      {&tax, "FederalUndeposited[4]", "FederalUndeposited", 3},
  };
  // Names count from 1 and elements from 0. With two indexes the second runs fastest over four
  // values, so [13,4] is element 12 * 4 + 3 = 51 and [2,1] is element 4.
  for (const auto& r : rows)
    EXPECT_EQ(ElementName(*FindField(*r.layout, r.field), r.element), r.name);
}

TEST(Layout, ShowAndSetFieldsOfRecordBytes) {
  const Layout& ytd = LayoutOf(RecordKind::kYtd);
  std::string rec = Blanks(458);
  // Both helpers work on rec by reference, so the steps below build on each other and their order
  // matters.
  const auto set = [&](const char* name, const char* value) {
    const auto [field, element] = Element(ytd, name);
    SetField(*field, rec, element, value);
  };
  const auto show = [&](const char* name) {
    const auto [field, element] = Element(ytd, name);
    return ShowField(*field, rec, element);
  };
  set("GrossQ[2]", "1234.5");
  set("SdiYtd", "-3.10");
  set("WeeksQ[1]", "13");
  set("Deduction2Q[3]", "99999.99");
  EXPECT_EQ(rec.substr(9, 9), "   1234.5");
  // The value is parsed and written anew, not copied as text: "-3.10" loses its last zero. SdiYtd
  // follows four quarters of 7 characters from 135, hence 163.
  EXPECT_EQ(rec.substr(163, 7), "   -3.1");
  EXPECT_EQ(rec.substr(370, 2), "13");
  set("GrossQ[3]", "100192.44");  // only the blank is too many: dropped
  EXPECT_EQ(rec.substr(18, 9), "100192.44");
  EXPECT_EQ(show("GrossQ[2]"), "   1234.5");
  EXPECT_EQ(show("Deduction2Q[3]"), "99999.99");
  EXPECT_EQ(DecodeYtd(rec).Deduction2Q[2], ToSingle(99999.99));
  set("GrossQ[2]", "   ");  // blank stores a blank field
  EXPECT_EQ(rec.substr(9, 9), Blanks(9));
  set("Deduction2Q[3]", "");  // and a single never written
  // The second deduction group starts at 398 and its third quarter lies two singles further on, at
  // 406. Four blanks are not a zero single, but they read as a tiny amount that rounds to 0.
  EXPECT_EQ(rec.substr(398 + 8, 4), Blanks(4));

  // A refused value must raise the bad input error for that element and leave the record as it
  // was, so the bytes are compared with a copy taken before the attempt.
  const auto refused = [&](const char* name, const char* value) {
    const std::string before = rec;
    EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, name, [&] { set(name, value); }))
        << name << " = " << value;
    EXPECT_EQ(rec, before);
  };
  refused("GrossQ[1]", "1234567.89");  // would lose its last digit
  refused("SdiQ[1]", "100000.5");      // 7 characters: "100000.5" does not fit
  refused("SdiQ[2]", "-1000.25");
  refused("GrossQ[3]", "12x");
  refused("GrossQ[3]", "1e5");
  refused("GrossQ[3]", "100000000000000000000");  // no whole cents, no text form
  // A single ends just below 2^127, about 1.7e38, so 1e39 has no stored form.
  refused("Deduction1Ytd", "1e39");
  refused("Deduction1Ytd", "abc");

  const Layout& emp = LayoutOf(RecordKind::kEmployee);
  std::string e = Blanks(281);
  SetField(*FindField(emp, "Exemptions"), e, 0, "12");
  SetField(*FindField(emp, "LastName"), e, 0, "SMITH");
  EXPECT_EQ(e.substr(99, 2), "12");
  EXPECT_EQ(e.substr(6, 15), "SMITH          ");
  EXPECT_THROW(SetField(*FindField(emp, "Exemptions"), e, 0, "123"), PayrollError);
  // PutText would cut the text to its width; SetField refuses it instead, so that nothing typed is
  // lost unseen.
  EXPECT_THROW(SetField(*FindField(emp, "State"), e, 0, "CAL"), PayrollError);

  const Layout& chk = LayoutOf(RecordKind::kCheque);
  std::string c(94, ' ');
  SetField(*FindField(chk, "RegularHours"), c, 0, "38");
  // 38 is 0x26, stored low byte first. The length of 2 is given because the literal holds a zero
  // byte, where the string would otherwise end.
  EXPECT_EQ(c.substr(84, 2), std::string("\x26\x00", 2));
  EXPECT_EQ(ShowField(*FindField(chk, "RegularHours"), c), "38");
  // 40000 is above 32767, the largest 16-bit value. The next value is refused for its fraction: a
  // field set by hand is not rounded, while WholeHours turns 37.5 into 38.
  EXPECT_THROW(SetField(*FindField(chk, "RegularHours"), c, 0, "40000"), PayrollError);
  EXPECT_THROW(SetField(*FindField(chk, "RegularHours"), c, 0, "37.5"), PayrollError);
}

// Random record bytes, with every single given an exponent byte of 3 or
// more (exponent 0 reads as 0 and is written back as four zero bytes;
// exponents 1 and 2 lie below every amount), survive decode and encode.
TEST(Layout, ByteStringsRoundTripUnchanged) {
  // The fixed seed makes a failure come back on the next run with the same library.
  std::mt19937 rng(1989);
  std::uniform_int_distribution<int> byte(0, 255);
  for (RecordKind kind : kEveryKind) {
    const Layout* l = &LayoutOf(kind);
    if (l->kind == RecordKind::kDepartmentHeader) continue;  // its other bytes are written blank
    for (int trial = 0; trial < 200; ++trial) {
      std::string b(l->length, ' ');
      for (auto& c : b) c = static_cast<char>(byte(rng));
      for (const auto& f : l->fields)
        if (f.encoding == Encoding::kSingle)
          for (int i = 0; i < f.count; ++i) {
            // The exponent is the last of a single's four bytes, hence the 3 added to the start of
            // the element.
            auto& exp = b[static_cast<std::size_t>(f.offset + i * f.width + 3)];
            // The cast to unsigned matters where char is signed: a byte of 0x80 or more would
            // count as negative and be replaced too. Replacements run from 3 to 202 over the
            // trials.
            if (static_cast<unsigned char>(exp) < 3) exp = static_cast<char>(3 + trial % 200);
          }
      ASSERT_EQ(ThroughCodec(l->kind, b), b) << l->name << " " << l->form;
    }
  }
  // The header keeps its count and blanks the rest.
  std::string h(46, '\x81');
  // Bytes 2 to 5 are the count, and an exponent byte of 0x81 makes it a normal single that comes
  // back unchanged. The 2 blanks before it and the 40 after make up the 46 bytes.
  EXPECT_EQ(ThroughCodec(RecordKind::kDepartmentHeader, h), "  " + h.substr(2, 4) + Blanks(40));
}

}  // namespace
}  // namespace payroll
