/*
 * Replays a printer file byte by byte as a print head would move, and records what lands where.
 * Layout holds the head's line, its place across the page and its pitch, and gathers characters
 * into a run until a move or a pitch change closes it. LayOut calls Feed and then Finish, which
 * moves the result out, so a Layout serves one file.
 */
#include "tools/print/printout.h"

#include <algorithm>

#include "frame/text.h"

namespace payroll::print {

// The unsigned parameter matters: as a signed char, a code page 437 byte from 0x80 up would be
// negative and pass for a control byte.
bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

ControlStrings ControlStringsOf(const CommonBlock& common) {
  const auto is_command = [](const std::string& s) {
    return !s.empty() && IsControlByte(static_cast<unsigned char>(s[0]));
  };
  ControlStrings c;
  if (is_command(common.NormalPitch)) c.normal = common.NormalPitch;
  if (is_command(common.CompressedPitch)) c.compressed = common.CompressedPitch;
  for (const CommonMember& m : CommonMembers()) {
    if (!m.text || m.text == &CommonBlock::NormalPitch || m.text == &CommonBlock::CompressedPitch)
      continue;
    if (is_command(common.*m.text)) c.others.push_back(common.*m.text);
  }
  return c;
}

namespace {

// The printer's head and paper as the bytes move them.
class Layout {
 public:
  // The control strings are held by reference and must outlive the Layout; Command tells the two
  // pitch strings apart by their addresses.
  Layout(const ControlStrings& controls, int sheet_lines) : controls_(controls) {
    out_.sheet_lines = sheet_lines;
    out_.sheets.emplace_back();
  }

  void Feed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::string_view rest = bytes.substr(at);
      const auto c = static_cast<unsigned char>(rest[0]);
      if (!IsControlByte(c)) {
        Put(rest[0]);
        ++at;
        continue;
      }
      // Control strings are tried before CR, LF, FF and NUL, so one that begins with such a byte
      // is taken whole.
      if (const std::size_t n = Command(rest)) {
        at += n;
        continue;
      }
      ++at;
      if (c == '\r') {
        Break();
        x_ = 0;
      } else if (c == '\n') {
        NextLine();
      } else if (c == '\f') {
        FormFeed();
      } else if (c != 0) {
        ++out_.unknown_controls;
      }
    }
  }

  Printout Finish() {
    Break();
    // The constructor and NewSheet each leave an untouched sheet under the head, so a file ending
    // in a form feed has one too many here.
    if (!touched_) out_.sheets.pop_back();
    double widest = 0;
    for (const Sheet& s : out_.sheets)
      for (const TextRun& r : s.runs) widest = std::max(widest, r.end());
    // For example, 132 columns at pitch 10 reach 13.2 inches and make the sheet 13.7 wide; at 17.1
    // they reach about 7.7 and it stays at 8.5.
    out_.width = std::max(kPaperWidth, widest + 2 * kSideMargin);
    return std::move(out_);
  }

 private:
  // The length of the control string at the start of rest, the longest one
  // when several fit; 0 for none.
  std::size_t Command(std::string_view rest) {
    const std::string* best = nullptr;
    const auto consider = [&](const std::string& s) {
      if (!s.empty() && rest.starts_with(s) && (!best || s.size() > best->size())) best = &s;
    };
    consider(controls_.normal);
    consider(controls_.compressed);
    for (const std::string& s : controls_.others) consider(s);
    if (!best) return 0;
    if (best == &controls_.normal) SetPitch(kNormalPitch);
    if (best == &controls_.compressed) SetPitch(kCompressedPitch);
    return best->size();
  }

  void SetPitch(double pitch) {
    // Repeating the current pitch does not split a run. The exact comparison works because pitch_
    // takes its value from the two constants alone.
    if (pitch == pitch_) return;
    Break();
    pitch_ = pitch;
  }

  void Put(char c) {
    // The first character fixes where the run starts; later ones only lengthen it. After ten
    // characters at pitch 10, x_ stands at about 1 inch.
    if (run_.columns == 0) {
      run_.line = line_;
      run_.x = x_;
      run_.pitch = pitch_;
    }
    run_.text.push_back(c);
    ++run_.columns;
    x_ += 1 / pitch_;
    touched_ = true;
  }

  // Ends the run being printed.
  void Break() {
    if (run_.columns == 0) return;
    // Converted when the run ends, so columns has counted the bytes as printed, not the longer
    // UTF-8 text.
    run_.text = Cp437ToUtf8(run_.text);
    out_.sheets.back().runs.push_back(std::move(run_));
    run_ = TextRun{};
  }

  void NextLine() {
    Break();
    x_ = 0;
    // A blank line counts as use of the sheet, so a form feed after it does move to a new one.
    touched_ = true;
    if (++line_ == out_.sheet_lines) {
      // Past the last line of the sheet: continuous paper goes on at the top
      // of the next one, which is as yet untouched.
      NewSheet();
    }
  }

  void FormFeed() {
    Break();
    x_ = 0;
    if (touched_) NewSheet();
  }

  void NewSheet() {
    out_.sheets.emplace_back();
    line_ = 0;
    touched_ = false;
  }

  const ControlStrings& controls_;
  Printout out_;
  TextRun run_;
  int line_ = 0;
  double x_ = 0;
  double pitch_ = kNormalPitch;
  bool touched_ = false;  // the sheet under the head has been printed on or moved
};

}  // namespace

Printout LayOut(std::string_view bytes, const ControlStrings& controls, int sheet_lines) {
  // With 0 lines the count in NextLine would never meet the sheet length and no sheet would end,
  // hence at least 1.
  Layout layout(controls, std::max(1, sheet_lines));
  layout.Feed(bytes);
  return layout.Finish();
}

}  // namespace payroll::print
