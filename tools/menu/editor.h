// The one editor of the menu program's data screens. Every screen is a Form
// (form.h); the editor shows it and takes the clerk's keys:
//
//  - each field at its place with its label, the field under the cursor in
//    the selection colours, the others in the highlight colours; row 24
//    says what the field takes, row 25 the keys;
//  - Enter, Tab or Down go to the next field, Up or Shift-Tab to the
//    previous one; the field is checked as it is left, and a field refused
//    keeps the cursor, with the reason on row 24;
//  - the first printable key in a field replaces its value; Backspace and
//    Delete erase, Left, Right, Home and End move in it;
//  - F10 checks every field, then the screen as a whole, then stores it; a
//    refusal puts the cursor on the field and says why, and nothing is
//    stored;
//  - Esc leaves without storing, after "LEAVE WITHOUT STORING? (Y/N)" when
//    something was changed; on a screen that says so, Enter in its last
//    field leaves it too when nothing was changed.
//
// Nothing is stored but by the store function the screen's owner gives,
// which writes through the record code (menu_store.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/colors.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "tools/menu/form.h"

namespace payroll::menu {

// Stored with F10; left with Esc; passed with Enter through the last field
// of a screen that takes that so (Form::enter_past_last_leaves).
enum class EditOutcome { kStored, kLeft, kPassed };

class FormEditor;

// A key of a screen's own, such as F2 on the employee screen. The action
// draws the screen again (Draw) when it showed another one over it.
struct ExtraKey {
  std::string key;
  std::function<void(FormEditor&)> action;
};

class FormEditor {
 public:
  FormEditor(Screen& screen, Keyboard& keys, const Colors& colors, Form& form);

  // Stores the screen once every check has passed; a refusal keeps the
  // clerk on the screen (the cursor on its field, when it names one).
  using Store = std::function<std::optional<FieldRefusal>(FormEditor&)>;

  // Takes keys until the screen is stored or left. EndOfInput from the
  // keyboard passes through: nothing of the screen is stored then.
  EditOutcome Run(const Store& store, std::span<const ExtraKey> extra = {});

  Form& form() { return form_; }
  Screen& screen() { return screen_; }
  Keyboard& keys() { return keys_; }
  const Colors& colors() const { return colors_; }

  // The whole screen drawn again (after another screen was shown over it).
  void Draw();
  // Row 24: a message; a refusal in the highlight colour with a beep.
  void Say(std::string_view message, bool refusal = true);
  // Asks on row 24 and waits for a key: true for Y. Notes (warnings, what
  // the question is about) stand on the rows above it while it asks, the
  // last on row 23.
  bool AskYes(std::string_view question, const std::vector<std::string>& notes = {});
  // True when a field differs from what the screen was shown with, or
  // MarkChanged was called.
  bool changed() const;
  // Something the screen stands for changed elsewhere (the year-to-date
  // figures of the employee on the screen).
  void MarkChanged() { marked_ = true; }

 private:
  void Enter(std::size_t i);
  // Checks and keeps the text being edited; false (and row 24 says why)
  // when it is refused.
  bool Commit();
  void Move(int step);
  bool IsLastField() const;  // no field after the cursor's is edited
  void Type(const std::string& character);
  bool StoreAll(const Store& store);
  void Goto(const std::string& field);
  void DrawField(std::size_t i);
  void DrawHelp();
  void PlaceCursor();
  std::string KeyCharacter(const std::string& key);

  Screen& screen_;
  Keyboard& keys_;
  Colors colors_;
  Form& form_;
  std::vector<std::string> shown_;  // the values the screen was shown with
  bool marked_ = false;
  std::size_t at_ = 0;
  std::string edit_;   // the text of the field under the cursor
  std::size_t pos_ = 0;
  bool fresh_ = true;  // no key typed in the field since the cursor came
};

// A line typed at `column` of `row`, at most `width` characters: printable
// keys, Backspace, Enter (or a line feed) to take it. Esc gives nothing when
// `escape_leaves`, else it is ignored. When the keys run out with a text
// typed, the text is taken; with none, EndOfInput passes through.
std::optional<std::string> ReadLine(Screen& screen, Keyboard& keys, int row, int column, int width,
                                    bool escape_leaves);

// Clears the row and shows text there; a text wider than the screen is cut,
// "..." at its end.
void ShowOnRow(Screen& screen, int row, std::string_view text);

// The bar of a list screen (the employees, the pay entries, the printouts):
// the line under it and the first line shown, `rows` lines a screen.
struct ListBar {
  long at = 0;
  long top = 0;
  // Up, Down, PgUp, PgDn, Home and End move the bar over `count` lines;
  // false for any other key.
  bool Move(const std::string& key, long count, int rows);
  // Keeps the bar on a line and in the lines shown.
  void Clamp(long count, int rows);
};

// Lines under a boxed title, from row 4, on as many screens as they need
// (a line too wide broken at blanks, a key for the next screen); the last
// screen shows `prompt` on row 24. Returns the key pressed there.
std::string ShowLines(Screen& screen, Keyboard& keys, const Colors& colors, std::string_view title,
                      const std::vector<std::string>& lines, std::string_view prompt);

}  // namespace payroll::menu
