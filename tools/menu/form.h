// A data screen of the menu program, as data: its fields, each with its
// place, width, kind, label, help line and check, and the texts around
// them. One editor (editor.h) drives every screen made this way; the screen
// that owns a form loads its values from a record or the common block and
// stores them back through the record code.
//
// A field holds its text as the record would: a text left-aligned and
// padded with blanks, a number (kinds 5 and 6) as the text form of its value
// right-aligned, as payrun writes it; a field left empty is all blanks.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace payroll::menu {

// The kinds of the employee field table EMP.
enum class Kind {
  kText = 0,
  kFlag = 1,   // "Y" or "N"
  kMonth = 2,  // 01 to 12
  kDay = 3,    // 01 to the days of the month
  kYear = 4,   // four digits
  kWhole = 5,  // a whole number, stored as a text number
  kDecimal = 6,  // a decimal number, stored as a text number
};

class Form;

// Why a field's text is refused (said on row 24), or nothing.
using Refusal = std::optional<std::string>;

// A check of a field's value beyond its kind, for a text that is not blank
// (given without its surrounding blanks); the form as it stands, for checks
// that look at other fields (the day of a month).
using FieldCheck = std::function<Refusal(std::string_view text, const Form& form)>;

struct ScreenField {
  std::string name;  // the record field or block member it edits ("LastName", "Date1Month")
  int column = 1;
  int row = 1;
  int width = 1;
  Kind kind = Kind::kText;
  std::string label;     // shown on the field's row from label_column on
  int label_column = 0;  // 0: no label of its own (one beside a neighbour names it)
  std::string help;      // row 24 while the cursor is in the field
  FieldCheck check;      // beyond the kind
  bool required = false;  // a blank field is refused when the screen is stored
  bool fixed = false;     // shown, not edited: the cursor passes it by
  bool upper = false;     // letters typed in it become capitals
};

// What a screen says of a field it takes from a field table: its label,
// where the label starts (0: none of its own) and its help line.
struct FieldWords {
  const char* name;  // the field table's name of it
  const char* label;
  int label_column;
  const char* help;
};

// A text of the screen that is not a field's label: a separator between the
// parts of a date, a column heading, a note.
struct ScreenText {
  int row = 1;
  int column = 1;
  std::string text;
};

// A refusal that belongs to a field: the field's name (empty: the screen as
// a whole) and why.
struct FieldRefusal {
  std::string field;
  std::string why;
};

class Form {
 public:
  std::string title;  // boxed on rows 1 to 3
  std::vector<ScreenField> fields;  // in the order the cursor takes them
  std::vector<ScreenText> texts;
  std::string keys;  // row 25
  // Called when the screen is stored, after every field passed its own
  // checks: a refusal that looks at several fields.
  std::function<std::optional<FieldRefusal>(const Form&)> verify;
  // Called after a field was left with a new value: fields worked out from
  // others (the year's total of the quarters) are set here.
  std::function<void(Form&)> changed;
  // Enter (Tab, Down) in the last field leaves the screen, when nothing was
  // changed, instead of going round to the first: a screen of a walk
  // through many (the pay entry of every employee), each passed by Enter.
  bool enter_past_last_leaves = false;

  // Adds a field with its value blank.
  ScreenField& Add(ScreenField field);

  // The index of the field named so; throws std::logic_error when there is
  // none (a screen's own code asks only for its own fields).
  std::size_t IndexOf(std::string_view name) const;
  bool Has(std::string_view name) const;

  // The field's text as it holds it (as wide as the field).
  const std::string& Held(std::size_t i) const { return values_.at(i); }
  const std::string& Held(std::string_view name) const { return Held(IndexOf(name)); }
  // The text without its trailing blanks; a field of another kind than
  // text also without its leading ones.
  std::string Text(std::size_t i) const;
  std::string Text(std::string_view name) const { return Text(IndexOf(name)); }
  // Sets the field to text as it would hold it (HeldText); the text must
  // pass the field's kind.
  void Set(std::size_t i, std::string_view text);
  void Set(std::string_view name, std::string_view text) { Set(IndexOf(name), text); }
  // Sets the field to a text exactly as a record holds it, padded or cut to
  // the field's width: a value read from a file keeps its form (a number
  // stored as "0101") until the clerk types over it.
  void Hold(std::size_t i, std::string_view held);
  void Hold(std::string_view name, std::string_view held) { Hold(IndexOf(name), held); }

  // Every field's held text, in field order.
  const std::vector<std::string>& values() const { return values_; }

 private:
  std::vector<std::string> values_;
};

// The text a field of this kind and width holds for a text that passes its
// kind: text and flags left-aligned, a month or day of one digit with its
// "0" (3 is "03"), numbers as the text form of their value right-aligned
// (" 11.5", as payrun writes them); blank stays blank.
std::string HeldText(Kind kind, int width, std::string_view text);

// Why a text is not of the kind in a field of this width, or nothing:
// a flag is Y or N, a month 1 to 12, a day 1 to 31, a year four digits, a
// whole number digits that fit the field, a decimal number not below 0
// with at most two decimals whose text form fits the field with its sign
// position blank. A blank text passes (whether it may be blank is the
// field's `required`).
Refusal CheckKind(Kind kind, int width, std::string_view text);

// Every check of a field for this text: its kind, then its own check.
Refusal CheckField(const ScreenField& field, std::string_view text, const Form& form);

// What is wrong with a screen's layout, or nothing: a field or text off the
// 80 x 25 screen or on rows 1 to 3 (the title) or 24 and 25 (help and
// keys), two fields on the same cell, a label or text on a field's cell, a
// help line wider than the screen.
std::optional<std::string> LayoutProblem(const Form& form);

// The day of a month: a check for the day field of a date of three fields
// (month, day, year): the day must be one the month has, in the year when
// the year is given (29 February only in a leap year).
FieldCheck DayOfMonth(std::string month_field, std::string year_field);

// The value must be one of the letters of `allowed` ("SMH"); `why` says
// what the field takes.
FieldCheck OneOf(std::string_view allowed, std::string why);

}  // namespace payroll::menu
