/*
 * Keeps the values of a data screen as blank-padded text of each field's width, and decides which
 * typed texts a field may take. A typed text goes through CheckField first and only then through
 * Set, which turns it into its held form with HeldText; a value read from a record goes in through
 * Hold, unchanged in form. The field list and the private value list run in parallel by index, so
 * fields are to be added through Add alone. LayoutProblem looks only at the places of the fields
 * and texts, not at their values.
 */
#include "tools/menu/form.h"

#include <algorithm>
#include <stdexcept>

#include "files/encoding.h"
#include "frame/dates.h"
#include "frame/numbers.h"
#include "frame/screen.h"

namespace payroll::menu {

namespace {

bool AllDigits(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// There is no guard against overflow or other characters: callers test AllDigits and the length
// first, or get the text after its kind was checked.
int DigitsValue(std::string_view t) {
  int v = 0;
  for (char c : t) v = v * 10 + (c - '0');
  return v;
}

std::string Characters(int width) {
  return std::to_string(width) + (width == 1 ? " CHARACTER" : " CHARACTERS");
}

}  // namespace

// The width must be set before the call, since the blank value is made from it. The reference
// returned points into the vector and may dangle after the next Add.
ScreenField& Form::Add(ScreenField field) {
  fields.push_back(std::move(field));
  values_.push_back(std::string(static_cast<std::size_t>(fields.back().width), ' '));
  return fields.back();
}

std::size_t Form::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return i;
  throw std::logic_error("the screen has no field " + std::string(name));
}

bool Form::Has(std::string_view name) const {
  return std::any_of(fields.begin(), fields.end(), [&](const ScreenField& f) { return f.name == name; });
}

std::string Form::Text(std::size_t i) const {
  return std::string(fields.at(i).kind == Kind::kText ? TrimmedRight(Held(i)) : Trim(Held(i)));
}

// Nothing is checked here; a text that fails CheckKind would still be converted and stored.
void Form::Set(std::size_t i, std::string_view text) {
  const ScreenField& f = fields.at(i);
  values_.at(i) = HeldText(f.kind, f.width, text);
}

// No alignment is done: "0101" in a field of six becomes "0101" and two blanks, where Set would
// format the number anew.
void Form::Hold(std::size_t i, std::string_view held) {
  std::string& value = values_.at(i);
  value.assign(held.substr(0, value.size()));
  value.resize(static_cast<std::size_t>(fields.at(i).width), ' ');
}

std::string HeldText(Kind kind, int width, std::string_view text) {
  std::string held(static_cast<std::size_t>(width), ' ');
  const std::string_view t = kind == Kind::kText ? TrimmedRight(text) : Trim(text);
  // A blank number must leave here, or it would be read as a value and no longer be held as empty.
  if (t.empty()) return held;
  switch (kind) {
    case Kind::kWhole:
    case Kind::kDecimal:
      PutNumber(held, ReadNumber(t));
      break;
    case Kind::kMonth:
    case Kind::kDay:
      PutText(held, t.size() == 1 ? "0" + std::string(t) : std::string(t));
      break;
    default:
      PutText(held, t);
      break;
  }
  return held;
}

// The reason returned is the text for the clerk; nothing means the text passes. In the date kinds
// the length is tested before DigitsValue, which keeps the sum small.
Refusal CheckKind(Kind kind, int width, std::string_view text) {
  const std::string_view t = Trim(text);
  if (t.empty()) return std::nullopt;
  switch (kind) {
    case Kind::kText:
      return std::nullopt;
    case Kind::kFlag:
      if (t == "Y" || t == "N") return std::nullopt;
      return "Y OR N";
    case Kind::kMonth:
      if (AllDigits(t) && t.size() <= 2 && DigitsValue(t) >= 1 && DigitsValue(t) <= 12)
        return std::nullopt;
      return "A MONTH IS 01 TO 12";
    case Kind::kDay:
      if (AllDigits(t) && t.size() <= 2 && DigitsValue(t) >= 1 && DigitsValue(t) <= 31)
        return std::nullopt;
      return "A DAY IS 01 TO 31";
    case Kind::kYear:
      if (AllDigits(t) && t.size() == 4 && DigitsValue(t) >= 1900 && DigitsValue(t) <= 2099)
        return std::nullopt;
      return "A YEAR IS FOUR DIGITS, 1900 TO 2099";
    case Kind::kWhole:
      if (!AllDigits(t)) return "A WHOLE NUMBER: DIGITS ONLY";
      // The size is measured on the text form of the value, as HeldText will store it, not on what
      // was typed.
      if (FieldNumberText(ReadNumber(t), static_cast<std::size_t>(width)).size() >
          static_cast<std::size_t>(width))
        return "AT MOST " + std::to_string(width) + " DIGITS";
      return std::nullopt;
    case Kind::kDecimal: {
      const DecimalScan s = ScanDecimal(t);
      // The scan must have used up the whole text; anything left over, such as a second point,
      // makes it no number.
      if (s.length != t.size()) return "A NUMBER: DIGITS WITH AT MOST ONE POINT";
      if (s.negative) return "NOT BELOW 0";
      if (s.decimals > 2) return "AT MOST TWO DECIMALS: AMOUNTS ARE KEPT TO THE CENT";
      if (AmountText(ReadNumber(t)).size() > static_cast<std::size_t>(width))
        return "TOO LARGE: THE FIELD HOLDS " + Characters(width) + ", ITS SIGN ONE OF THEM";
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The kind comes first so that a field's own check can rely on it: DayOfMonth takes the digits of
// its text without testing them. Blank texts never reach the own check.
Refusal CheckField(const ScreenField& field, std::string_view text, const Form& form) {
  if (Refusal r = CheckKind(field.kind, field.width, text)) return r;
  const std::string_view t = Trim(text);
  if (t.empty() || !field.check) return std::nullopt;
  return field.check(t, form);
}

// Returns the first problem found. All fields claim their cells before any label or text does, so
// an overlap with a field is found whatever the order of the lists.
std::optional<std::string> LayoutProblem(const Form& form) {
  // Who owns each cell: nobody, a field, or a text.
  std::vector<std::string> owner(static_cast<std::size_t>(Screen::kRows * Screen::kColumns));
  const auto claim = [&](int row, int column, int width, const std::string& who,
                         bool is_field) -> std::optional<std::string> {
    if (row < 4 || row > 23 || column < 1 || width < 1 || column + width - 1 > Screen::kColumns)
      return who + " lies outside rows 4 to 23, columns 1 to 80";
    for (int c = column; c < column + width; ++c) {
      // Rows and columns count from 1, the cells from 0: row 4, column 1 is cell 3 * 80 + 0 = 240.
      std::string& o = owner[static_cast<std::size_t>((row - 1) * Screen::kColumns + c - 1)];
      // A field may share a cell with nothing; a label or text is refused only on a field's cell,
      // which is known by the "field " its owner's name starts with. Two texts may therefore
      // overlap.
      if (!o.empty() && (is_field || o.rfind("field ", 0) == 0))
        return who + " and " + o + " share row " + std::to_string(row) + ", column " +
               std::to_string(c);
      if (o.empty() || is_field) o = who;
    }
    return std::nullopt;
  };
  for (const ScreenField& f : form.fields)
    if (auto p = claim(f.row, f.column, f.width, "field " + f.name, true)) return p;
  for (const ScreenField& f : form.fields) {
    if (f.help.size() > static_cast<std::size_t>(Screen::kColumns))
      return "the help line of field " + f.name + " is wider than the screen";
    if (f.label_column > 0)
      if (auto p = claim(f.row, f.label_column, static_cast<int>(f.label.size()),
                         "the label of " + f.name, false))
        return p;
  }
  for (const ScreenText& t : form.texts)
    if (auto p = claim(t.row, t.column, static_cast<int>(t.text.size()), "text \"" + t.text + "\"",
                       false))
      return p;
  if (form.keys.size() > static_cast<std::size_t>(Screen::kColumns)) return "the keys line is too wide";
  return std::nullopt;
}

// The other fields are looked up by name when the check runs, so they may be added after this one,
// but a name the form lacks throws std::logic_error then.
FieldCheck DayOfMonth(std::string month_field, std::string year_field) {
  return [month_field = std::move(month_field), year_field = std::move(year_field)](
             std::string_view text, const Form& form) -> Refusal {
    const std::string month = form.Text(month_field);
    const std::string year = form.Text(year_field);
    // A blank or wrong month gives nothing to compare with, and a wrong one is refused by its own
    // field's check.
    if (CheckKind(Kind::kMonth, 2, month) || month.empty()) return std::nullopt;
    const int m = DigitsValue(month);
    // Without a year, February may have its 29th.
    const int y = !year.empty() && !CheckKind(Kind::kYear, 4, year) ? DigitsValue(year) : 2000;
    const int days = DaysInMonth(y, m);
    // Day 31 with month 4 and no year gives "MONTH 04 HAS 30 DAYS".
    if (DigitsValue(text) <= days) return std::nullopt;
    return "MONTH " + HeldText(Kind::kMonth, 2, month) + (year.empty() ? "" : " OF " + year) +
           " HAS " + std::to_string(days) + " DAYS";
  };
}

FieldCheck OneOf(std::string_view allowed, std::string why) {
  // The letters are copied because the check outlives this call and a view might not. Case counts:
  // "s" fails against "SMH".
  return [allowed = std::string(allowed), why = std::move(why)](std::string_view text,
                                                               const Form&) -> Refusal {
    if (text.size() == 1 && allowed.find(text[0]) != std::string::npos) return std::nullopt;
    return why;
  };
}

}  // namespace payroll::menu
