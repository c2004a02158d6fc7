/*
 * Runs one form on the screen as a loop over keys, and holds the row, list bar and line helpers
 * that other menu screens share. Run reads a key and changes either the text being edited (edit_,
 * pos_, fresh_) or the field under the cursor (at_). That text reaches the form in Commit, so a
 * move or a store calls Commit first and stops when it refuses. F10 goes on through StoreAll to
 * the form's verify and then to the caller's store function.
 */
#include "tools/menu/editor.h"

#include <algorithm>
#include <stdexcept>

#include "frame/numbers.h"
#include "frame/refusal.h"
#include "frame/text.h"

namespace payroll::menu {

namespace {

constexpr int kHelpRow = 24;
constexpr int kKeysRow = 25;

bool IsEnter(const std::string& key) { return key == keys::kEnter || key == "\n"; }

// The text a field is edited as: a text without its trailing blanks, any
// other kind without its blanks around.
std::string EditText(const ScreenField& f, const std::string& held) {
  // Leading blanks of a text are kept: "  AB  " is edited as "  AB" in a text field, as "AB" in
  // any other kind. Commit and changed() compare through this same cut, so padding alone is no
  // change.
  return std::string(f.kind == Kind::kText ? TrimmedRight(held) : Trim(held));
}

// Bytes that follow a UTF-8 lead byte; 0 for a byte that leads nothing.
int ContinuationBytes(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

}  // namespace

void ShowOnRow(Screen& screen, int row, std::string_view text) {
  screen.Locate(row, 1);
  screen.Print(std::string(Screen::kColumns, ' '));
  screen.Locate(row, 1);
  if (text.size() <= static_cast<std::size_t>(Screen::kColumns)) {
    screen.Print(text);
  } else {
    screen.Print(std::string(text.substr(0, Screen::kColumns - 3)) + "...");
  }
}

// The form, screen and keyboard are held by reference and must outlive the editor; the colours are
// copied. shown_ takes the form's values before any key, as the baseline for changed().
FormEditor::FormEditor(Screen& screen, Keyboard& keys, const Colors& colors, Form& form)
    : screen_(screen), keys_(keys), colors_(colors), form_(form), shown_(form.values()) {
  // The first field that is not fixed gets the cursor. The search stops at the last field whatever
  // it is, which keeps at_ a valid index when all of them are fixed.
  at_ = 0;
  while (at_ + 1 < form_.fields.size() && form_.fields[at_].fixed) ++at_;
  if (!form_.fields.empty()) edit_ = EditText(form_.fields[at_], form_.Held(at_));
  pos_ = edit_.size();
}

// Looks at three places: the mark set from outside, the committed values against the baseline, and
// the text still being typed, which is not in the form yet. A value typed back to what it was is
// no change.
bool FormEditor::changed() const {
  if (marked_ || form_.values() != shown_) return true;
  if (form_.fields.empty() || form_.fields[at_].fixed) return false;
  return edit_ != EditText(form_.fields[at_], form_.Held(at_));
}

void FormEditor::DrawField(std::size_t i) {
  const ScreenField& f = form_.fields[i];
  screen_.Locate(f.row, f.column);
  if (i == at_ && !f.fixed) {
    UseSelection(screen_, colors_);
    std::string shown = edit_;
    shown.resize(static_cast<std::size_t>(f.width), ' ');
    screen_.Print(shown);
  } else {
    UseHighlight(screen_, colors_);
    screen_.Print(form_.Held(i));
  }
  UseNormal(screen_, colors_);
}

void FormEditor::PlaceCursor() {
  if (form_.fields.empty()) return;
  const ScreenField& f = form_.fields[at_];
  // In a full field pos_ equals the width, one cell too far: at width 4, position 4 is shown at
  // offset 3.
  const std::size_t last = static_cast<std::size_t>(f.width) - 1;
  screen_.Locate(f.row, f.column + static_cast<int>(std::min(pos_, last)));
  screen_.ShowCursor(!f.fixed);
}

void FormEditor::DrawHelp() {
  UseNormal(screen_, colors_);
  ShowOnRow(screen_, kHelpRow, form_.fields.empty() ? std::string() : form_.fields[at_].help);
  PlaceCursor();
}

void FormEditor::Draw() {
  UseNormal(screen_, colors_);
  screen_.Clear();
  UseHighlight(screen_, colors_);
  ShowTitleBox(screen_, form_.title);
  UseNormal(screen_, colors_);
  for (const ScreenField& f : form_.fields) {
    if (f.label_column <= 0 || f.label.empty()) continue;
    screen_.Locate(f.row, f.label_column);
    screen_.Print(f.label);
  }
  for (const ScreenText& t : form_.texts) {
    screen_.Locate(t.row, t.column);
    screen_.Print(t.text);
  }
  for (std::size_t i = 0; i < form_.fields.size(); ++i) DrawField(i);
  ShowOnRow(screen_, kKeysRow, form_.keys);
  DrawHelp();
}

// The message stays until something writes row 24 again, as DrawHelp does, so a caller that also
// moves or redraws must do that first and speak afterwards.
void FormEditor::Say(std::string_view message, bool refusal) {
  if (refusal) {
    UseHighlight(screen_, colors_);
    screen_.Beep();
  } else {
    UseNormal(screen_, colors_);
  }
  ShowOnRow(screen_, kHelpRow, message);
  UseNormal(screen_, colors_);
  PlaceCursor();
}

bool FormEditor::AskYes(std::string_view question, const std::vector<std::string>& notes) {
  std::vector<std::string> lines;
  for (const std::string& note : notes)
    for (std::string& line : WrapText(note, Screen::kColumns)) lines.push_back(std::move(line));
  // Rows 4 to 23 at most; the last notes when there are more.
  const std::size_t room = static_cast<std::size_t>(kHelpRow - 4);
  if (lines.size() > room) lines.erase(lines.begin(), lines.end() - static_cast<long>(room));
  UseHighlight(screen_, colors_);
  // The notes are set against the question: three lines start at row 21 and end at 23.
  int row = kHelpRow - static_cast<int>(lines.size());
  for (const std::string& line : lines) ShowOnRow(screen_, row++, line);
  ShowOnRow(screen_, kHelpRow, question);
  UseNormal(screen_, colors_);
  const std::string key = keys_.ReadKey();
  if (lines.empty()) {
    DrawHelp();
  } else {
    Draw();
  }
  return key == "Y" || key == "y";
}

// Takes its text from the form and drops whatever edit_ held, so the field being left has to be
// committed first. at_ moves before the two draws, so that the old field is drawn as a plain one,
// from the form.
void FormEditor::Enter(std::size_t i) {
  const std::size_t before = at_;
  at_ = i;
  edit_ = EditText(form_.fields[at_], form_.Held(at_));
  pos_ = edit_.size();
  fresh_ = true;
  DrawField(before);
  DrawField(at_);
  DrawHelp();
}

// The check comes before the comparison with the held text, so a value the check refuses cannot be
// left with Enter even when it was never touched. A refusal leaves edit_ and the cursor as they
// are.
bool FormEditor::Commit() {
  const ScreenField& f = form_.fields[at_];
  if (f.fixed) return true;
  if (Refusal r = CheckField(f, edit_, form_)) {
    Say(*r);
    return false;
  }
  // A value left as it was keeps the form it was read in.
  if (edit_ == EditText(f, form_.Held(at_))) return true;
  // The form may hold the text in another spelling than the one typed. The hook runs when the held
  // value really differs, and edit_ is then loaded again from the form, with pos_ cut to its
  // length.
  const std::string before = form_.Held(at_);
  form_.Set(at_, edit_);
  if (form_.Held(at_) != before && form_.changed) form_.changed(form_);
  edit_ = EditText(f, form_.Held(at_));
  pos_ = std::min(pos_, edit_.size());
  // All fields, because the hook may have set others, as the year-to-date form sums its quarters
  // into the year.
  for (std::size_t k = 0; k < form_.fields.size(); ++k) DrawField(k);
  return true;
}

void FormEditor::Move(int step) {
  const auto n = static_cast<long>(form_.fields.size());
  long i = static_cast<long>(at_);
  for (long tried = 0; tried < n; ++tried) {
    // C++ gives a remainder the sign of the dividend, so n is added before the second one: from
    // field 0 of 3 with step -1, (-1 + 3) % 3 is 2. The n tries at most end the loop when all
    // fields are fixed.
    i = ((i + step) % n + n) % n;
    if (!form_.fields[static_cast<std::size_t>(i)].fixed) break;
  }
  Enter(static_cast<std::size_t>(i));
}

bool FormEditor::IsLastField() const {
  for (std::size_t i = at_ + 1; i < form_.fields.size(); ++i)
    if (!form_.fields[i].fixed) return false;
  return true;
}

void FormEditor::Goto(const std::string& field) {
  if (field.empty() || !form_.Has(field)) return;
  const std::size_t i = form_.IndexOf(field);
  if (!form_.fields[i].fixed) Enter(i);
}

// Gives one code page 437 character, or nothing for a key that is no text. After a UTF-8 lead byte
// it reads the rest from the keyboard itself: for C3 A9 the first byte asks for one more key.
std::string FormEditor::KeyCharacter(const std::string& key) {
  if (key.size() != 1) return {};
  const auto b = static_cast<unsigned char>(key[0]);
  if (b < 0x20 || b == 0x7F) return {};
  if (b < 0x80) return key;
  // A character of the terminal's UTF-8: its lead byte, then the rest.
  const int more = ContinuationBytes(b);
  if (more == 0) return {};
  std::string utf8 = key;
  for (int k = 0; k < more; ++k) {
    const std::string next = keys_.ReadKey();
    if (next.size() != 1 || (static_cast<unsigned char>(next[0]) & 0xC0) != 0x80) return {};
    utf8 += next;
  }
  try {
    return Utf8ToCp437(utf8);
  } catch (const std::invalid_argument&) {
    return {};  // a character the screen and the files do not have
  }
}

void FormEditor::Type(const std::string& character) {
  const ScreenField& f = form_.fields[at_];
  if (f.fixed) {
    screen_.Beep();
    return;
  }
  // Emptied before the width test, so that a full field can still be replaced by typing over it.
  if (fresh_) {
    edit_.clear();
    pos_ = 0;
    fresh_ = false;
  }
  if (edit_.size() >= static_cast<std::size_t>(f.width)) {
    screen_.Beep();
    return;
  }
  char c = character[0];
  if (f.upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  edit_.insert(pos_, 1, c);
  ++pos_;
  DrawField(at_);
  PlaceCursor();
}

// Fields the cursor never visited have not been through Commit, so each open field is checked
// here. verify runs when they have all passed, and store when verify has no objection.
bool FormEditor::StoreAll(const Store& store) {
  if (!Commit()) return false;
  for (std::size_t i = 0; i < form_.fields.size(); ++i) {
    const ScreenField& f = form_.fields[i];
    if (f.fixed) continue;
    const std::string text = form_.Text(i);
    Refusal r;
    if (text.empty()) {
      if (f.required) r = "THIS FIELD MUST BE FILLED IN";
    } else {
      r = CheckField(f, text, form_);
    }
    if (r) {
      Enter(i);
      Say(*r);
      return false;
    }
  }
  std::optional<FieldRefusal> refused;
  if (form_.verify) refused = form_.verify(form_);
  if (!refused) refused = store(*this);
  if (!refused) return true;
  Goto(refused->field);
  Say(refused->why);
  return false;
}

EditOutcome FormEditor::Run(const Store& store, std::span<const ExtraKey> extra) {
  Draw();
  Enter(at_);
  for (;;) {
    const std::string key = keys_.ReadKey();
    if (IsEnter(key) || key == keys::kTab || key == keys::kDown) {
      if (!Commit()) continue;
      // Worked out after Commit, which may change the form, and before Move, which changes at_.
      // With something changed the cursor goes round to the first open field instead of leaving.
      const bool last = form_.enter_past_last_leaves && IsLastField();
      if (last && !changed()) return EditOutcome::kPassed;
      Move(+1);
      if (last) Say("F10 STORES WHAT WAS TYPED; ESC LEAVES WITHOUT STORING");
    } else if (key == keys::kUp || key == keys::kShiftTab) {
      if (Commit()) Move(-1);
    } else if (key == keys::kLeft || key == keys::kRight || key == keys::kHome ||
               key == keys::kEnd) {
      fresh_ = false;
      if (key == keys::kLeft && pos_ > 0) --pos_;
      if (key == keys::kRight && pos_ < edit_.size()) ++pos_;
      if (key == keys::kHome) pos_ = 0;
      if (key == keys::kEnd) pos_ = edit_.size();
      PlaceCursor();
    } else if (key == keys::kBackspace || key == keys::kDelete) {
      fresh_ = false;
      if (key == keys::kBackspace && pos_ > 0) edit_.erase(--pos_, 1);
      if (key == keys::kDelete && pos_ < edit_.size()) edit_.erase(pos_, 1);
      DrawField(at_);
      PlaceCursor();
    } else if (key == keys::kF10) {
      if (StoreAll(store)) return EditOutcome::kStored;
    } else if (key == keys::kEscape) {
      // The text being typed needs no Commit here, as changed() counts it.
      if (!changed() || AskYes("LEAVE WITHOUT STORING? (Y/N)")) return EditOutcome::kLeft;
    } else {
      // The screen's own keys come after the editor's, so they cannot take over F10 or Esc, and
      // before typing, so a printable one does not reach the field. The action runs without a
      // Commit: the form still holds the value from before the current typing.
      const auto own = std::find_if(extra.begin(), extra.end(),
                                    [&](const ExtraKey& e) { return e.key == key; });
      if (own != extra.end()) {
        own->action(*this);
        continue;
      }
      const std::string c = KeyCharacter(key);
      if (c.empty()) {
        screen_.Beep();
      } else {
        Type(c);
      }
    }
  }
}

// May push the bar past either end, or to -1 with End on an empty list; Clamp brings it back. A
// page moves at and top alike: with 17 rows and enough lines, at 3 and top 0 become 20 and 17.
bool ListBar::Move(const std::string& key, long count, int rows) {
  if (key == keys::kDown || key == keys::kUp) {
    at += key == keys::kDown ? 1 : -1;
  } else if (key == keys::kPageDown || key == keys::kPageUp) {
    at += key == keys::kPageDown ? rows : -rows;
    top += key == keys::kPageDown ? rows : -rows;
    top = std::clamp(top, 0L, std::max(0L, count - 1));
  } else if (key == keys::kHome || key == keys::kEnd) {
    at = key == keys::kHome ? 0 : count - 1;
  } else {
    return false;
  }
  Clamp(count, rows);
  return true;
}

void ListBar::Clamp(long count, int rows) {
  at = std::clamp(at, 0L, std::max(0L, count - 1));
  if (at < top) top = at;
  if (at >= top + rows) top = at - rows + 1;
}

std::string ShowLines(Screen& screen, Keyboard& keys, const Colors& colors, std::string_view title,
                      const std::vector<std::string>& lines, std::string_view prompt) {
  constexpr std::size_t kFirstRow = 4, kLastRow = 22;
  std::vector<std::vector<std::string>> screens =
      RefusalScreens(lines, kLastRow - kFirstRow + 1, static_cast<std::size_t>(Screen::kColumns));
  // No lines still make one empty screen, or the prompt would not show and no key would be read.
  if (screens.empty()) screens.emplace_back();
  std::string key;
  for (std::size_t k = 0; k < screens.size(); ++k) {
    UseNormal(screen, colors);
    screen.Clear();
    UseHighlight(screen, colors);
    ShowTitleBox(screen, title);
    UseNormal(screen, colors);
    int row = static_cast<int>(kFirstRow);
    for (const std::string& line : screens[k]) ShowOnRow(screen, row++, line);
    const bool last = k + 1 == screens.size();
    ShowOnRow(screen, kHelpRow,
              last ? prompt
                   : "PRESS ANY KEY FOR THE NEXT SCREEN (" + std::to_string(k + 1) + " OF " +
                         std::to_string(screens.size()) + ")");
    screen.ShowCursor(false);
    key = keys.ReadKey();
  }
  screen.ShowCursor(true);
  return key;
}

std::optional<std::string> ReadLine(Screen& screen, Keyboard& keys, int row, int column, int width,
                                    bool escape_leaves) {
  std::string text;
  const auto show = [&] {
    screen.Locate(row, column);
    std::string shown = text;
    shown.resize(static_cast<std::size_t>(width), ' ');
    screen.Print(shown);
    screen.Locate(row, column + static_cast<int>(std::min(text.size(), static_cast<std::size_t>(width - 1))));
    screen.ShowCursor(true);
  };
  show();
  for (;;) {
    std::string key;
    try {
      key = keys.ReadKey();
    } catch (const EndOfInput&) {
      if (text.empty()) throw;
      return text;  // the last line of a script, without its line end
    }
    if (IsEnter(key)) return text;
    if (key == keys::kEscape) {
      if (escape_leaves) return std::nullopt;
      continue;
    }
    if (key == keys::kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 0x20 && key[0] != 0x7F &&
               text.size() < static_cast<std::size_t>(width)) {
      text += key;
    } else {
      screen.Beep();
    }
    show();
  }
}

}  // namespace payroll::menu
