// The one editor of the data screens, on a small screen of one field of
// each kind: its keys, its checks, F10 and Esc.
#include <gtest/gtest.h>

#include "tests/menu/menu_fixture.h"
#include "tools/menu/editor.h"
#include "tools/menu/form.h"

namespace payroll::testing {
namespace {

using menu::CheckKind;
using menu::EditOutcome;
using menu::FieldRefusal;
using menu::Form;
using menu::FormEditor;
using menu::HeldText;
using menu::Kind;
using menu::ScreenField;

TEST(Form, KindChecks) {
  struct Row {
    Kind kind;
    int width;
    const char* text;
    const char* refusal;  // "" when taken
  };
  const Row rows[] = {
      {Kind::kText, 5, "A B", ""},
      {Kind::kFlag, 1, "Y", ""},           {Kind::kFlag, 1, "N", ""},
      {Kind::kFlag, 1, "X", "Y OR N"},
      {Kind::kMonth, 2, "1", ""},          {Kind::kMonth, 2, "12", ""},
      {Kind::kMonth, 2, "00", "A MONTH IS 01 TO 12"},
      {Kind::kMonth, 2, "13", "A MONTH IS 01 TO 12"},
      {Kind::kDay, 2, "31", ""},           {Kind::kDay, 2, "32", "A DAY IS 01 TO 31"},
      {Kind::kDay, 2, "0", "A DAY IS 01 TO 31"},
      {Kind::kYear, 4, "1989", ""},        {Kind::kYear, 4, "89", "A YEAR IS FOUR DIGITS, 1900 TO 2099"},
      {Kind::kWhole, 2, "12", ""},         {Kind::kWhole, 2, "1.5", "A WHOLE NUMBER: DIGITS ONLY"},
      {Kind::kWhole, 2, "-1", "A WHOLE NUMBER: DIGITS ONLY"},
      {Kind::kWhole, 4, "0101", ""},       {Kind::kWhole, 2, "123", "AT MOST 2 DIGITS"},
      {Kind::kDecimal, 7, "999.99", ""},   {Kind::kDecimal, 7, "99999", ""},
      {Kind::kDecimal, 7, "9999.99", "TOO LARGE: THE FIELD HOLDS 7 CHARACTERS, ITS SIGN ONE OF THEM"},
      {Kind::kDecimal, 7, "-5", "NOT BELOW 0"},
      {Kind::kDecimal, 7, "1.234", "AT MOST TWO DECIMALS: AMOUNTS ARE KEPT TO THE CENT"},
      {Kind::kDecimal, 7, "1,5", "A NUMBER: DIGITS WITH AT MOST ONE POINT"},
      {Kind::kDecimal, 7, "", ""},  // blank: whether it may be is the field's own rule
  };
  for (const Row& r : rows) {
    const menu::Refusal got = CheckKind(r.kind, r.width, r.text);
    EXPECT_EQ(got.value_or(""), r.refusal) << static_cast<int>(r.kind) << " " << r.text;
  }
}

TEST(Form, FieldsHoldTheirTextAsTheRecordWould) {
  struct Row {
    Kind kind;
    int width;
    const char* text;
    const char* held;
  };
  const Row rows[] = {
      {Kind::kText, 6, "AB", "AB    "},     {Kind::kMonth, 2, "3", "03"},
      {Kind::kDay, 2, "15", "15"},          {Kind::kWhole, 4, "0101", " 101"},
      {Kind::kWhole, 2, "12", "12"},        {Kind::kDecimal, 7, "11.50", "   11.5"},
      {Kind::kDecimal, 7, "0.5", "     .5"}, {Kind::kDecimal, 7, "", "       "},
  };
  for (const Row& r : rows) EXPECT_EQ(HeldText(r.kind, r.width, r.text), r.held) << r.text;
}

// One field of each kind, the name required, the code one of A and B.
Form SmallForm() {
  Form form;
  form.title = "TEST";
  form.keys = "F10 STORE  ESC LEAVE";
  const auto add = [&](const char* name, int row, int column, int width, Kind kind,
                       const char* help) -> ScreenField& {
    ScreenField f;
    f.name = name;
    f.row = row;
    f.column = column;
    f.width = width;
    f.kind = kind;
    f.label = name;
    f.label_column = 2;
    f.help = help;
    return form.Add(f);
  };
  add("Name", 5, 20, 10, Kind::kText, "THE NAME").required = true;
  add("Flag", 6, 20, 1, Kind::kFlag, "Y OR N").upper = true;
  add("Month", 7, 20, 2, Kind::kMonth, "THE DATE");
  ScreenField& day = add("Day", 7, 23, 2, Kind::kDay, "THE DATE");
  day.label_column = 0;
  day.check = menu::DayOfMonth("Month", "Year");
  add("Year", 7, 26, 4, Kind::kYear, "THE DATE").label_column = 0;
  add("Count", 8, 20, 3, Kind::kWhole, "A COUNT");
  add("Amount", 9, 20, 7, Kind::kDecimal, "AN AMOUNT");
  add("Code", 10, 20, 1, Kind::kText, "A OR B").check = menu::OneOf("AB", "A OR B");
  form.Set("Name", "SMITH");
  return form;
}

struct Edit {
  explicit Edit(std::string_view keys_typed, Form f = SmallForm()) : form(std::move(f)), keys(keys_typed) {}
  // Runs the editor until it ends or the keys run out.
  std::optional<EditOutcome> Run() {
    FormEditor editor(screen, keys, ColorsFor("COL"), form);
    try {
      return editor.Run([&](FormEditor&) -> std::optional<FieldRefusal> {
        ++stores;
        stored = form.values();
        return refuse_store;
      });
    } catch (const EndOfInput&) {
      return std::nullopt;
    }
  }
  Form form;
  ScriptedKeyboard keys;
  MemoryScreen screen;
  int stores = 0;
  std::vector<std::string> stored;
  std::optional<FieldRefusal> refuse_store;
};

TEST(Editor, KeysMoveAndEditAsTheClerkExpects) {
  // The first key replaces SMITH; Home and a key put one in front; End and
  // Backspace take the last away; Left twice and Delete one in the middle.
  Edit e("JONES" + k::kHome + "X" + k::kEnd + "\b" + k::kLeft + k::kLeft + std::string("\0S", 2) +
         "\ty\n3\t" + k::kDown + "1989" + k::kUp + k::kShiftTab + "\b4");
  EXPECT_FALSE(e.Run());  // the keys ran out in the Month field
  EXPECT_EQ(e.form.Held("Name"), "XJOE      ");
  EXPECT_EQ(e.form.Held("Flag"), "Y");  // made a capital
  EXPECT_EQ(e.form.Held("Month"), "03");
  EXPECT_EQ(e.form.Held("Year"), "1989");
  // In Month again (Up from Year to Day, Shift-Tab to Month), the 3 taken
  // back and a 4 typed: the text is being edited, not yet kept.
  EXPECT_EQ(e.screen.RowText(7).substr(19, 2), "04");
  EXPECT_EQ(e.form.Held("Month"), "03");
  const ScreenCell& current = e.screen.Cell(7, 20);
  EXPECT_EQ(current.bg, ColorsFor("COL").selection_bg) << "the field under the cursor";
  EXPECT_EQ(e.screen.Cell(5, 20).fg, ColorsFor("COL").highlight_fg) << "another field";
  EXPECT_EQ(e.screen.RowUtf8(24), "THE DATE");
  EXPECT_EQ(e.screen.RowUtf8(25), "F10 STORE  ESC LEAVE");
  EXPECT_EQ(e.screen.RowText(5).substr(1, 4), "Name");
  EXPECT_EQ(e.screen.row(), 7);
  EXPECT_EQ(e.screen.column(), 21);
  EXPECT_EQ(e.stores, 0);
}

TEST(Editor, AFieldRefusedKeepsTheCursorAndSaysWhyOnRow24) {
  struct Row {
    const char* field;
    std::string keys;  // from the first field
    const char* why;
  };
  const Row rows[] = {
      {"Flag", "\tX\t", "Y OR N"},
      {"Month", "\t\t13\t", "A MONTH IS 01 TO 12"},
      {"Day", "\t\t2\t31\t", "MONTH 02 HAS 29 DAYS"},
      {"Day", "\t\t2\t29\t1989" + k::kShiftTab + "\t", "MONTH 02 OF 1989 HAS 28 DAYS"},
      {"Year", "\t\t\t\t89\t", "A YEAR IS FOUR DIGITS, 1900 TO 2099"},
      {"Count", "\t\t\t\t\t1.5\n", "A WHOLE NUMBER: DIGITS ONLY"},
      {"Amount", "\t\t\t\t\t\t12345.67\t", "TOO LARGE: THE FIELD HOLDS 7 CHARACTERS, ITS SIGN ONE OF THEM"},
      {"Code", "\t\t\t\t\t\t\tC\t", "A OR B"},
  };
  for (const Row& r : rows) {
    Edit e(r.keys);
    EXPECT_FALSE(e.Run());
    const ScreenField& f = e.form.fields[e.form.IndexOf(r.field)];
    EXPECT_EQ(e.screen.RowUtf8(24), r.why) << r.field << "\n" << e.screen.Dump();
    EXPECT_EQ(e.screen.row(), f.row) << r.field;
    EXPECT_EQ(e.screen.Cell(f.row, f.column).bg, ColorsFor("COL").selection_bg) << r.field;
    EXPECT_GE(e.screen.beeps(), 1);
  }
}

TEST(Editor, F10ChecksEveryFieldThenStoresAndARefusalStoresNothing) {
  // The name erased, F10: the cursor goes back to it, nothing is stored.
  Edit blank("\b\b\b\b\b\t" + k::kF10);
  EXPECT_FALSE(blank.Run());
  EXPECT_EQ(blank.stores, 0);
  EXPECT_EQ(blank.screen.RowUtf8(24), "THIS FIELD MUST BE FILLED IN");
  EXPECT_EQ(blank.screen.row(), 5);

  // A day beyond its month once the month changed: found by F10.
  Edit day("\t\t1\t31\t" + k::kUp + k::kUp + "4\t" + k::kF10);
  EXPECT_FALSE(day.Run());
  EXPECT_EQ(day.stores, 0);
  EXPECT_EQ(day.screen.RowUtf8(24), "MONTH 04 HAS 30 DAYS");

  // Everything right: stored once, with the fields as the record holds them.
  Edit good("\tN\t12\t31\t1989\t7\t11.50\tA" + k::kF10);
  EXPECT_EQ(good.Run(), EditOutcome::kStored);
  EXPECT_EQ(good.stores, 1);
  EXPECT_EQ(good.stored, (std::vector<std::string>{"SMITH     ", "N", "12", "31", "1989", "  7",
                                                   "   11.5", "A"}));

  // The store refuses (a number used twice): the cursor goes to its field.
  Edit refused("\t\t\t\t\t5" + k::kF10);
  refused.refuse_store = FieldRefusal{"Count", "NUMBER 5 IS GIVEN TO ALDER ALREADY"};
  EXPECT_FALSE(refused.Run());
  EXPECT_EQ(refused.stores, 1);
  EXPECT_EQ(refused.screen.RowUtf8(24), "NUMBER 5 IS GIVEN TO ALDER ALREADY");
  EXPECT_EQ(refused.screen.row(), 8);
}

TEST(Editor, EscLeavesAtOnceWithoutChangesAndAsksWithThem) {
  Edit untouched("\t\t" + k::kEsc);
  EXPECT_EQ(untouched.Run(), EditOutcome::kLeft);
  EXPECT_EQ(untouched.stores, 0);

  // A key typed (not yet left): a change. N stays, Y leaves.
  Edit changed("JONES" + k::kEsc + "n" + k::kEsc + "Y");
  EXPECT_EQ(changed.Run(), EditOutcome::kLeft);
  EXPECT_EQ(changed.stores, 0);
  Edit asked("\tY\t" + k::kEsc);
  EXPECT_FALSE(asked.Run());
  EXPECT_EQ(asked.screen.RowUtf8(24), "LEAVE WITHOUT STORING? (Y/N)");
}

TEST(Editor, CharactersOfTheTerminalAreTheScreensCodePage) {
  Edit e("PE\xC3\x91" "A\t\xE2\x82\xAC\t");  // "PEÑA", then a euro sign the code page lacks
  EXPECT_FALSE(e.Run());
  EXPECT_EQ(e.form.Held("Name"), "PE\xA5" "A      ");
  EXPECT_EQ(e.form.Held("Flag"), " ");
  EXPECT_GE(e.screen.beeps(), 1);
}

TEST(Form, LayoutProblemsAreFound) {
  EXPECT_EQ(menu::LayoutProblem(SmallForm()), std::nullopt);
  Form label = SmallForm();
  label.fields[0].label = "A LABEL LONGER THAN ITS ROOM";  // runs into the field at column 20
  EXPECT_NE(menu::LayoutProblem(label).value_or("").find("share row 5, column 20"), std::string::npos);
  Form fields = SmallForm();
  fields.fields[3].column = 21;  // the day on the month
  EXPECT_TRUE(menu::LayoutProblem(fields));
  Form help = SmallForm();
  help.fields[1].help = std::string(81, 'X');
  EXPECT_TRUE(menu::LayoutProblem(help));
}

}  // namespace
}  // namespace payroll::testing
