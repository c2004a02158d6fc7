/*
 * Turns the fixed-width records of a payroll company's files into CSV cells or JSON, and CSV cells
 * back into records. A table of file kinds links each extension to its record layouts; the form
 * number picked for a record is an index into that kind's layouts, and columns, form and record
 * must all belong to the same kind. ExportCells and RecordJson read through the field encodings,
 * while ImportCells starts from a blank record and stores cell by cell, refusing what a field
 * cannot keep. Void entries of the pay input need care in both directions, since three of their
 * fields give up their last characters to a binary amount.
 */
#include "tools/paydata_records.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "files/encoding.h"
#include "frame/errors.h"
#include "frame/json.h"
#include "frame/numbers.h"
#include "frame/text.h"

namespace payroll::paydata {

namespace {

// Only a to z change, whatever the locale; bytes above 127 pass through as they are.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// The fields of a void entry that hold a single in their last 4 characters,
// in the order regular, overtime, double-time pay.
constexpr std::array<std::string_view, 3> kVoidCarriers = {"RateThisPay1", "NewRate1",
                                                           "RateThisPay2"};
// Runs parallel to kVoidCarriers: slot k is read from carrier k and shown under name k, so the two
// lists must be reordered together.
constexpr std::array<std::string_view, 3> kVoidPayNames = {"VoidRegularPay", "VoidOvertimePay",
                                                           "VoidDoubleTimePay"};
// Used both to shorten the carrier's text and to place the single, so the two parts meet without
// gap or overlap.
constexpr int kVoidSingleWidth = 4;

// A missing name means that this code and the layout disagree, not that the input is bad; hence a
// logic_error, which ImportCells does not turn into a cell error.
const FieldSpec& PayField(std::string_view name) {
  const FieldSpec* f = FindField(LayoutOf(RecordKind::kPayInput), name);
  if (!f) throw std::logic_error("the pay input layout has no field " + std::string(name));
  return *f;
}

// Only the character 1 marks a void; a blank or any other character is an ordinary entry. The
// record must be of a pay input kind, because the offset means something else in other layouts;
// callers check is_pay_input first.
bool IsVoidRecord(std::string_view record) {
  const FieldSpec& flag = PayField("VoidFlag");
  return record.substr(static_cast<std::size_t>(flag.offset), 1) == "1";
}

// Gives the slot of the carrier, or -1 for a field that keeps its full width even in a void entry.
int VoidCarrierIndex(const FieldSpec& f) {
  for (std::size_t k = 0; k < kVoidCarriers.size(); ++k)
    if (f.name == kVoidCarriers[k]) return static_cast<int>(k);
  return -1;
}

// The text part of a void carrier field, and the single after it.
FieldSpec VoidTextPart(const FieldSpec& f) {
  FieldSpec t = f;
  // Offset and encoding stay those of the whole field. Element() steps by the width, so this
  // shortened copy finds the right place for element 0 only.
  t.width = f.width - kVoidSingleWidth;
  return t;
}
// For a carrier at offset 100 with width 10, the text part covers 100 to 105 and this part 106 to
// 109. The name is replaced too, so that messages and JSON speak of the void pay and not of the
// carrier.
FieldSpec VoidSinglePart(int slot) {
  FieldSpec s = PayField(kVoidCarriers[static_cast<std::size_t>(slot)]);
  s.offset += s.width - kVoidSingleWidth;
  s.width = kVoidSingleWidth;
  s.encoding = Encoding::kSingle;
  s.name = kVoidPayNames[static_cast<std::size_t>(slot)];
  return s;
}

// Elements of a repeated field lie side by side: with offset 20 and width 6, element 2 starts at
// 32. The result is a view into the record and lives no longer than the record does.
std::string_view Element(const FieldSpec& f, std::string_view record, int element) {
  return record.substr(static_cast<std::size_t>(f.offset + element * f.width),
                       static_cast<std::size_t>(f.width));
}

// A decimal number that is the whole text, blanks around it aside.
std::optional<double> CleanNumber(std::string_view t) { return ParseDecimal(Trim(t)); }

// The whole cents of a decimal text of at most two decimals ("-12.5" is
// -1250); nothing for any other text, or for more digits than whole cents
// can be counted in.
std::optional<long long> TextCents(std::string_view t) {
  t = Trim(t);
  // A scan that stops before the end of the text means something other than a number follows, so
  // the whole text is turned down.
  const DecimalScan s = ScanDecimal(t);
  if (s.length == 0 || s.length != t.size() || s.digits > 17 || s.decimals > 2)
    return std::nullopt;
  long long cents = 0;
  // Sign and point are passed over, so "7.5" gathers 75; the next loop multiplies by ten once for
  // the one missing decimal, giving 750. The sign is applied last.
  for (char c : t)
    if (c >= '0' && c <= '9') cents = cents * 10 + (c - '0');
  for (std::size_t d = s.decimals; d < 2; ++d) cents *= 10;
  return s.negative ? -cents : cents;
}

// The whole cents the payroll programs read from a single: its value
// rounded to cents. Nothing when a double cannot hold them exactly.
std::optional<long long> SingleCents(float v) {
  const double r = RoundCents(static_cast<double>(v));
  // From 2 to the 53rd on, a double no longer tells every whole number from its neighbour, so a
  // count of cents would be a guess.
  if (!std::isfinite(r) || std::fabs(r) * 100.0 >= 9007199254740992.0) return std::nullopt;
  // Rounds instead of cutting off, because the product can fall just short: 0.29 * 100.0 is
  // 28.999999999999996 in a double, which must give 29.
  return std::llround(r * 100.0);
}

// Cents as a plain decimal: "250000.13", "0.5", "-3.1", "12".
std::string CentsText(long long cents) {
  // The amount text may lead with a blank and may begin with a bare point. The blank goes first,
  // so that the sign or the point is at the front; then the zero is put in after any minus,
  // turning "-.5" into "-0.5".
  std::string t = AmountText(static_cast<double>(cents) / 100.0);
  if (t.front() == ' ') t.erase(0, 1);
  const std::size_t digits_from = t.front() == '-' ? 1 : 0;
  if (t.size() > digits_from && t[digits_from] == '.') t.insert(digits_from, "0");
  return t;
}

// The fixed format takes no exponent, so "1e5" stops at the e, and the caller must compare `end`
// with the end of the text. Leading blanks and a plus sign are not accepted either, and on failure
// the value stays 0.
float ParseSingle(std::string_view t, std::errc& ec, const char*& end) {
  float v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
  ec = r.ec;
  end = r.ptr;
  return v;
}

// The CSV form of a single: the shortest decimal that reads back as the same
// single, unless that decimal names other cents than the programs read from
// the single (250000.125 reads as 250000.13, its shortest form is
// "250000.12"); then the cents, which read back as the same single too.
std::string SingleText(float v) {
  const std::string shortest = ShortestFixedSingle(v);
  const std::optional<long long> held = SingleCents(v);
  if (!held || TextCents(shortest) == held) return shortest;
  const std::string cents = CentsText(*held);
  std::errc ec{};
  const char* end = nullptr;
  // The cents text is used only if it gives back the very same single. For 0.1234 the cents are
  // "0.12", which reads back as another single, so the shortest form stays and no digits are lost.
  const float back = ParseSingle(cents, ec, end);
  return ec == std::errc() && back == v ? cents : shortest;
}

// Text loses only its trailing blanks, since leading ones may belong to it. Text numbers go out as
// they stand, damaged ones included. A single never written becomes an empty cell, which import
// leaves blank again, so it stays distinct from a zero.
std::string ExportElement(const FieldSpec& f, std::string_view record, int element) {
  const std::string_view b = Element(f, record, element);
  switch (f.encoding) {
    case Encoding::kText:
      return Cp437ToUtf8(TrimRight(b));
    case Encoding::kWholeNumber:
    case Encoding::kNumber:
      return Cp437ToUtf8(Trim(b));
    case Encoding::kSingle:
      if (IsBlank(b)) return "";
      return SingleText(DecodeSingle(b));
    case Encoding::kInt16:
      return std::to_string(DecodeInt16(b));
  }
  return "";
}

// Unlike the CSV cell, a text number goes through a double here, so "0101" loses its leading zero.
// Blank numbers become null, to be told from zero.
std::string JsonElement(const FieldSpec& f, std::string_view record, int element) {
  const std::string_view b = Element(f, record, element);
  switch (f.encoding) {
    case Encoding::kText:
      return JsonText(TrimRight(b));
    case Encoding::kWholeNumber:
    case Encoding::kNumber: {
      if (IsBlank(b)) return "null";
      if (const auto v = CleanNumber(b)) return JsonNumber(*v);
      return JsonText(b);  // damaged: show what is there
    }
    case Encoding::kSingle:
      if (IsBlank(b)) return "null";  // never written
      return JsonNumber(DecodeSingle(b));
    case Encoding::kInt16:
      return std::to_string(DecodeInt16(b));
  }
  return "null";
}

// A field with one element is a bare value, a repeated one an array, and one with columns an array
// of rows: count 6 and columns 3 give [[a,b,c],[d,e,f]]. The count must be a multiple of columns,
// or the last row is not closed. The comma is written before the opening bracket so that it falls
// between rows.
std::string JsonField(const FieldSpec& f, std::string_view record) {
  if (f.count == 1) return JsonElement(f, record, 0);
  std::string out = "[";
  const int columns = f.columns > 1 ? f.columns : f.count;
  for (int i = 0; i < f.count; ++i) {
    if (i > 0) out += ",";
    if (f.columns > 1 && i % columns == 0) out += "[";
    out += JsonElement(f, record, i);
    if (f.columns > 1 && i % columns == columns - 1) out += "]";
  }
  return out + "]";
}

// A text number as it will stand in its field: the digits as given (so
// "0101" and "0.00" keep their form), right-aligned. Refused: anything but
// a plain decimal number, a fraction in a whole-number field, more than two
// decimals (amounts are kept to the cent) and a text wider than the field.
std::string TextNumberCell(const FieldSpec& f, int element, std::string_view cell) {
  std::string_view t = Trim(cell);
  const std::string name = ElementName(f, element);
  // Always throws, so the checks below run in order and each may rely on those before it.
  const auto refuse = [&](const std::string& why) {
    throw PayrollError(err::kBadInput, name + ": " + QuoteExcerpt(cell) + " " + why);
  };
  const DecimalScan s = ScanDecimal(t);
  if (s.length == 0 || s.length != t.size()) refuse("is not a number");
  if (f.encoding == Encoding::kWholeNumber && s.point) refuse("is not a whole number");
  if (s.decimals > 2) refuse("has more than two decimals (amounts are kept to the cent)");
  // The plus goes before the width is measured, so "+1234" fits a field of 4 characters.
  if (t.front() == '+') t.remove_prefix(1);
  if (t.size() > static_cast<std::size_t>(f.width))
    refuse("does not fit in " + std::to_string(f.width) + " characters");
  // Padding on the left fills the field exactly: "12.5" in a width of 6 gets two blanks in front,
  // and the record keeps its length.
  return std::string(static_cast<std::size_t>(f.width) - t.size(), ' ') + std::string(t);
}

// A single from its decimal text, read straight as a single (not through a
// double, whose second rounding could land on the neighbouring single), so
// that what export wrote comes back bit for bit. Singles hold amounts, so
// the text must be an amount in cents that the single gives back: read as
// the programs read it (rounded to cents) it must be the same amount.
// Below 131,072.00 every amount in cents is; above it the single's steps
// grow past a cent and many amounts land on a neighbour.
std::string SingleCell(const FieldSpec& f, int element, std::string_view cell) {
  std::string_view t = Trim(cell);
  // The conversion in ParseSingle does not accept a plus sign, which a text number field does.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const auto refuse = [&](const std::string& why) {
    throw PayrollError(err::kBadInput, ElementName(f, element) + ": " + QuoteExcerpt(cell) + " " + why);
  };
  std::errc ec{};
  const char* end = nullptr;
  const float v = ParseSingle(t, ec, end);
  if (t.empty() || ec == std::errc::invalid_argument || end != t.data() + t.size())
    refuse("is not a number");
  // Words such as "inf" and "nan" are read as numbers by from_chars, so the finite check is needed
  // besides the error code.
  if (ec != std::errc() || !std::isfinite(v)) refuse("is outside the range of a single");
  const std::size_t point = t.find('.');
  // The comparison of cents below would refuse such a text too, but with a message about precision
  // that hides the real cause.
  if (point != std::string_view::npos && t.size() - point - 1 > 2)
    refuse("has more than two decimals (amounts are kept to the cent)");
  // Near 131072 a single moves in steps of 1/64. The text 131072.01 becomes 131072.015625, which
  // the programs read as 131072.02, so 13107201 is compared with 13107202 and the cell is refused.
  const std::optional<long long> given = TextCents(t);
  const std::optional<long long> held = SingleCents(v);
  if (!given || !held || *given != *held)
    refuse("cannot be kept to the cent in this single-precision field, which would hold " +
           (held ? CentsText(*held) : ShortestFixedSingle(v)) +
           " (amounts below 131072 always can)");
  try {
    // A value the stored format has no room for is reported like any other bad cell, with the
    // field's name and the text given.
    return EncodeSingle(v);
  } catch (const std::range_error&) {
    refuse("is outside the range of a single");
  }
  return {};
}

// Expects a record already filled with blanks: a blank cell for a number or a single writes
// nothing and leaves what is there.
void StoreCell(const FieldSpec& f, std::string& record, int element, std::string_view cell) {
  if (f.encoding == Encoding::kText) {
    std::string cp;
    try {
      // Converted before anything is measured, because the field counts code page bytes: "é" takes
      // two bytes in UTF-8 but one in the record.
      cp = Utf8ToCp437(cell);
    } catch (const std::invalid_argument& e) {
      throw PayrollError(err::kBadInput, ElementName(f, element) + ": " + e.what());
    }
    // A control character (ESC, BEL, a tab ...) in a name or an address
    // would reach both printers as it stands: a printer command in the
    // text. The printable characters of code page 437 (é, Ñ, ╔) stay.
    for (std::size_t k = 0; k < cp.size(); ++k) {
      // Where char is signed, the bytes from 0x80 up would be negative and count as control
      // characters, refusing every accented letter.
      const auto c = static_cast<unsigned char>(cp[k]);
      if (c < 0x20 || c == 0x7F)
        throw PayrollError(err::kBadInput, ElementName(f, element) + ": " + QuoteExcerpt(cell) +
                                               " holds the control character " +
                                               QuoteExcerpt(cp.substr(k, 1)) + " at character " +
                                               std::to_string(k + 1) +
                                               "; a text may hold printable characters only");
    }
    if (cp.size() > static_cast<std::size_t>(f.width))
      throw PayrollError(err::kBadInput, ElementName(f, element) + ": " + QuoteExcerpt(cell) +
                                             " has " + std::to_string(cp.size()) +
                                             " characters, the field holds " +
                                             std::to_string(f.width));
    SetField(f, record, element, cp);
    return;
  }
  if (f.encoding == Encoding::kSingle) {
    if (IsBlank(cell)) return;  // stays blank
    record.replace(static_cast<std::size_t>(f.offset + element * f.width),
                   static_cast<std::size_t>(f.width), SingleCell(f, element, cell));
    return;
  }
  if (f.encoding == Encoding::kWholeNumber || f.encoding == Encoding::kNumber) {
    if (IsBlank(cell)) return;  // a blank field: not entered
    record.replace(static_cast<std::size_t>(f.offset + element * f.width),
                   static_cast<std::size_t>(f.width), TextNumberCell(f, element, cell));
    return;
  }
  // What remains is the 16-bit integer, whose cell goes to SetField as given, blank or not.
  SetField(f, record, element, cell);
}

}  // namespace

// Guards each look at VoidFlag, since only these two kinds have the pay input layout.
bool FileKind::is_pay_input() const {
  return file == CompanyFile::kPayroll || file == CompanyFile::kPrepaid;
}

// Built once, on the first call, and kept until the program ends, so the pointers FindKind hands
// out stay valid. The order of a kind's layouts matters: FormsOfRecords answers with 0 or 1 as an
// index into them.
const std::vector<FileKind>& FileKinds() {
  static const std::vector<FileKind> kinds = [] {
    auto one = [](CompanyFile f, std::string_view what, RecordKind k) {
      return FileKind{ExtensionOf(f), f, what, {&LayoutOf(k)}, LayoutOf(k).length};
    };
    std::vector<FileKind> v = {
        one(CompanyFile::kControl, "control file", RecordKind::kControl),
        one(CompanyFile::kEmployee, "employee master file", RecordKind::kEmployee),
        one(CompanyFile::kEmployeeWork, "employee work file", RecordKind::kEmployee),
        one(CompanyFile::kYtd, "year-to-date file", RecordKind::kYtd),
        one(CompanyFile::kYtdWork, "year-to-date work file", RecordKind::kYtd),
        one(CompanyFile::kPayroll, "payroll file", RecordKind::kPayInput),
        one(CompanyFile::kPrepaid, "pre-paid file", RecordKind::kPayInput),
        one(CompanyFile::kTaxAccumulator, "tax deposit accumulator file",
            RecordKind::kTaxAccumulator),
        one(CompanyFile::kChequeHistory, "check history file", RecordKind::kCheque),
        FileKind{ExtensionOf(CompanyFile::kNetPay), CompanyFile::kNetPay, "net-pay list",
                 {&LayoutOf(RecordKind::kNetPay), &LayoutOf(RecordKind::kNetPayDate)},
                 LayoutOf(RecordKind::kNetPay).length},
        FileKind{ExtensionOf(CompanyFile::kDepartment), CompanyFile::kDepartment,
                 "department history file",
                 {&LayoutOf(RecordKind::kDepartmentHeader), &LayoutOf(RecordKind::kDepartment)},
                 LayoutOf(RecordKind::kDepartment).length},
    };
    // A layout length that differs from the file's record length would shift every record after
    // the first, so a disagreement stops the first use of the table.
    for (const auto& k : v)
      if (k.record_length != RecordLengthOf(k.file))
        throw std::logic_error("record length of " + std::string(k.extension) + " disagrees");
    return v;
  }();
  return kinds;
}

// Takes the extension without its dot, in either case; null when no kind has it.
const FileKind* FindKind(std::string_view extension) {
  const std::string e = Upper(extension);
  for (const auto& k : FileKinds())
    if (k.extension == e) return &k;
  return nullptr;
}

// The folders are cut off first, so that a dot in a folder's name is not taken for the start of an
// extension. With several dots the last one counts; without a dot there is no kind.
const FileKind* KindOfFile(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  if (dot == std::string_view::npos) return nullptr;
  return FindKind(base.substr(dot + 1));
}

// The form depends on the position alone, not on the record's content. Five net-pay records give
// 0, 0, 1, 1, 1, and three department records give 0, 1, 1. An empty file gives an empty list and
// is no error.
std::vector<int> FormsOfRecords(const FileKind& kind, long records, std::string_view file_name) {
  std::vector<int> forms(static_cast<std::size_t>(records), 0);
  if (kind.file == CompanyFile::kNetPay && records > 0) {
    if (records < 3)
      throw DataError(std::string(file_name) + ": a net-pay list ends with three date records, " +
                      "this one holds only " + std::to_string(records) + " record" +
                      (records == 1 ? "" : "s"));
    for (long r = records - 3; r < records; ++r) forms[static_cast<std::size_t>(r)] = 1;
  }
  if (kind.file == CompanyFile::kDepartment)
    for (long r = 1; r < records; ++r) forms[static_cast<std::size_t>(r)] = 1;
  return forms;
}

std::vector<Column> ColumnsOf(const FileKind& kind) {
  std::vector<Column> columns;
  const std::size_t nforms = kind.forms.size();
  if (kind.has_forms()) columns.push_back(Column{"Form", Column::kForm, {}, 0});
  for (std::size_t fi = 0; fi < nforms; ++fi) {
    // Taken by reference because the column keeps the field's address; a copy would be gone after
    // the loop.
    for (const FieldSpec& f : kind.forms[fi]->fields) {
      for (int e = 0; e < f.count; ++e) {
        const std::string name = ElementName(f, e);
        Column* existing = nullptr;
        for (auto& c : columns)
          if (c.name == name) existing = &c;
        // Forms that share an element name share one column, which holds for each form the field
        // to read there, or null where the form has none. The pointer is taken again after
        // push_back, which may move the columns.
        if (!existing) {
          columns.push_back(Column{name, Column::kField,
                                   std::vector<std::pair<const FieldSpec*, int>>(nforms, {nullptr, 0}),
                                   0});
          existing = &columns.back();
        }
        existing->element[fi] = {&f, e};
      }
    }
  }
  // These columns have no field of their own in the layout; they carry the slot by which the
  // single inside the carrier is found.
  if (kind.is_pay_input())
    for (int slot = 0; slot < 3; ++slot)
      columns.push_back(
          Column{std::string(kVoidPayNames[static_cast<std::size_t>(slot)]), Column::kVoidPay, {}, slot});
  return columns;
}

// The name must match exactly, case included; -1 when the kind has no such form.
int FormNamed(const FileKind& kind, std::string_view name) {
  for (std::size_t fi = 0; fi < kind.forms.size(); ++fi)
    if (kind.forms[fi]->form == name) return static_cast<int>(fi);
  return -1;
}

// Gives one cell for each column, in the columns' order, and an empty one where the record has
// nothing to show, so that rows of different forms line up.
std::vector<std::string> ExportCells(const FileKind& kind, const std::vector<Column>& columns,
                                     int form, std::string_view record) {
  const bool is_void = kind.is_pay_input() && IsVoidRecord(record);
  std::vector<std::string> cells;
  cells.reserve(columns.size());
  for (const Column& c : columns) {
    switch (c.kind) {
      case Column::kForm:
        cells.emplace_back(kind.forms[static_cast<std::size_t>(form)]->form);
        break;
      case Column::kVoidPay: {
        // In an ordinary entry those last four characters belong to the carrier's text and must
        // not be decoded as a single.
        if (!is_void) {
          cells.emplace_back();
          break;
        }
        cells.push_back(ExportElement(VoidSinglePart(c.void_slot), record, 0));
        break;
      }
      case Column::kField: {
        const auto [f, e] = c.element[static_cast<std::size_t>(form)];
        if (!f) {
          cells.emplace_back();
        } else if (is_void && VoidCarrierIndex(*f) >= 0) {
          cells.push_back(ExportElement(VoidTextPart(*f), record, e));
        } else {
          cells.push_back(ExportElement(*f, record, e));
        }
        break;
      }
    }
  }
  return cells;
}

// Cells and columns run in parallel, and the columns may come in any order or be a selection. What
// no cell fills stays blank.
std::string ImportCells(const FileKind& kind, const std::vector<const Column*>& columns, int form,
                        const std::vector<std::string>& cells) {
  std::string record(kind.record_length, ' ');
  const Layout& layout = *kind.forms[static_cast<std::size_t>(form)];

  bool is_void = false;
  // Settled before any cell is stored, because a carrier's column may come before VoidFlag and its
  // width depends on the flag. Without a VoidFlag column the record is taken as an ordinary entry.
  if (kind.is_pay_input())
    for (std::size_t k = 0; k < columns.size(); ++k)
      if (columns[k]->name == "VoidFlag") is_void = Trim(cells[k]) == "1";

  for (std::size_t k = 0; k < columns.size(); ++k) {
    const Column& c = *columns[k];
    const std::string& cell = cells[k];
    try {
      switch (c.kind) {
        case Column::kForm:
          break;
        case Column::kVoidPay:
          if (cell.empty()) break;
          if (!is_void)
            throw PayrollError(err::kBadInput, c.name + " is kept only in a void entry (VoidFlag 1)");
          StoreCell(VoidSinglePart(c.void_slot), record, 0, cell);
          break;
        case Column::kField: {
          const auto [f, e] = c.element[static_cast<std::size_t>(form)];
          if (!f) {
            // An empty cell is what export writes for a field the form lacks; a filled one would
            // be lost without a word, so it is refused.
            if (!cell.empty())
              throw PayrollError(err::kBadInput, "a " + std::string(layout.form) +
                                                     " record has no field " + c.name);
            break;
          }
          // The shortened field leaves the last four characters alone, so the text and the void
          // pay can be stored in either order without one overwriting the other.
          if (is_void && VoidCarrierIndex(*f) >= 0) {
            StoreCell(VoidTextPart(*f), record, e, cell);
          } else {
            StoreCell(*f, record, e, cell);
          }
          break;
        }
      }
    } catch (const PayrollError& e) {
      std::string why = e.what();
      if (why.rfind(c.name + ": ", 0) == 0) why.erase(0, c.name.size() + 2);  // said by the column
      // Carries the position in the given cells, from which the caller can tell the column.
      throw CellError(k, why);
    }
  }
  return record;
}

// The opening brace is followed by the record number, so every later member can begin with a
// comma. Field names are written without the element numbers of the CSV columns, as a repeated
// field is one array.
std::string RecordJson(const FileKind& kind, int form, long number, std::string_view record) {
  const Layout& layout = *kind.forms[static_cast<std::size_t>(form)];
  const bool is_void = kind.is_pay_input() && IsVoidRecord(record);
  std::string out = "{\"record\":" + std::to_string(number);
  if (kind.has_forms()) out += ",\"form\":" + JsonString(layout.form);
  for (const FieldSpec& f : layout.fields) {
    out += ",";
    out += JsonString(f.name);
    out += ":";
    if (is_void && VoidCarrierIndex(f) >= 0) {
      out += JsonField(VoidTextPart(f), record);
    } else {
      out += JsonField(f, record);
    }
    // The three void pays stand right after the flag that gives them meaning, not at the end as in
    // the CSV columns, and are left out of ordinary entries.
    if (is_void && f.name == "VoidFlag") {
      for (int slot = 0; slot < 3; ++slot) {
        const FieldSpec s = VoidSinglePart(slot);
        out += "," + JsonString(s.name) + ":" + JsonField(s, record);
      }
    }
  }
  return out + "}";
}

// Without a precision, to_chars gives the fewest digits that read back as the same single. The
// fixed form writes out all zeros instead of an exponent, yet even the largest and smallest
// singles need fewer than 128 characters.
std::string ShortestFixedSingle(float v) {
  char buf[128];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

}  // namespace payroll::paydata
