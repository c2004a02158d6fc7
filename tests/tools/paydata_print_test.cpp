// paydata print: printer files laid out on paper as the printer would, and
// the PDF and PNG drawn from them, read back with poppler's pdftotext and
// cairo's PNG reader.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "frame/common.h"
#include "frame/text.h"
#include "tests/tools/tools_fixture.h"
#include "tools/print/print_file.h"
#include "tools/print/printout.h"
#include "tools/print/render.h"

namespace payroll {
namespace {

using print::ControlStrings;
using print::LayOut;
using print::Printout;
using testing::ReadBytes;
using testing::RunPaydata;
using testing::ScratchDir;
using testing::Snapshot;
using testing::WriteBytes;

using namespace std::string_literals;

// cairo and fontconfig keep their fonts for the life of the program; they
// give them back at its end so that the leak checker sees only real leaks.
class FontCaches : public ::testing::Environment {
 public:
  void TearDown() override { print::ReleaseFontCaches(); }
};
// Registering during static initialisation puts the environment in place before main starts the
// tests. The framework owns the object and deletes it; the variable exists only so that the call
// can stand at namespace scope.
const auto* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

// The order is normal pitch, compressed pitch, other strings: \x12 goes to 10 characters an inch,
// \x0F to 17.1, and no further control string is known.
const ControlStrings kPitches{"\x12", "\x0F", {}};

// Each sheet as "line:text" for every run.
std::vector<std::vector<std::string>> Sheets(const Printout& p) {
  std::vector<std::vector<std::string>> out;
  // A sheet gets its entry before its runs are looked at, so a blank sheet shows up as {} and can
  // be told from a sheet that does not exist. Lines count from 0.
  for (const auto& s : p.sheets) {
    out.emplace_back();
    for (const auto& r : s.runs) out.back().push_back(std::to_string(r.line) + ":" + r.text);
  }
  return out;
}

// A form feed moves to the next sheet only when the paper has left the top of the current one, and
// moving it by blank lines is enough for that.
TEST(PrinterLayout, FormFeedsAndTheEndOfASheetStartTheNextSheet) {
  struct Case {
    const char* what;
    std::string bytes;
    int sheet_lines;
    std::vector<std::vector<std::string>> sheets;
  };
  const Case cases[] = {
      {"a form feed ends each sheet", "A\r\nB\r\n\fC\r\n\f", 66, {{"0:A", "1:B"}, {"0:C"}}},
      {"the last sheet needs no form feed", "A\fB", 66, {{"0:A"}, {"0:B"}}},
      {"a form feed at the top of a sheet goes no further", "\fA\f\fB", 66, {{"0:A"}, {"0:B"}}},
      {"continuous paper: the line after the last is the next sheet's first",
       "A\r\nB\r\nC\r\nD\r\nE", 2, {{"0:A", "1:B"}, {"0:C", "1:D"}, {"0:E"}}},
      {"a full sheet and then a form feed: no empty sheet", "A\r\nB\r\n\fC", 2,
       {{"0:A", "1:B"}, {"0:C"}}},
      {"blank lines move the paper: a blank sheet", "A\f\r\n\r\n\fB", 66, {{"0:A"}, {}, {"0:B"}}},
      {"control strings alone print nothing", "\x0F\x12\f\x12", 66, {}},
      {"an empty file", "", 66, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sheets(LayOut(c.bytes, kPitches, c.sheet_lines)), c.sheets) << c.what;
}

// One input holds each thing that can end a run or must not end one: a change of pitch, a carriage
// return and a new line end it; a swallowed control string, a BEL and a NUL leave it whole.
TEST(PrinterLayout, TextRunsKeepTheirPlaceAndPitch) {
  // The literals are cut after each hex escape because such an escape takes in all hex digits that
  // follow: \x0FABC would be one character. The s suffix on the input below keeps the text behind
  // the embedded NUL.
  const ControlStrings controls{"\x12", "\x0F", {"\x1B" "E"}};
  // Compressed, then normal with a command of the hand-over file and one it
  // does not name (BEL) in the middle, the probe's NUL, a CR that goes back
  // to print over the line; code page 437 on the next line.
  const Printout p =
      LayOut("\x0F" "ABC\x12" "DE\x1B" "EF\aG\0H\rI\r\n" "\x82 \xC9\xCD\xBB"s, controls);
  // The counts are asserted, not just expected, since the indexing below would run past the end if
  // a sheet or run were missing.
  ASSERT_EQ(p.sheets.size(), 1u);
  const auto& runs = p.sheets[0].runs;
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "ABC");
  EXPECT_EQ(runs[0].pitch, print::kCompressedPitch);
  EXPECT_EQ(runs[0].x, 0);
  EXPECT_EQ(runs[1].text, "DEFGH");
  EXPECT_EQ(runs[1].pitch, print::kNormalPitch);
  // Positions are inches from the first print column. Three compressed columns take 3 / 17.1 inch,
  // and the five normal ones of DEFGH add 5 / 10, which gives the end checked next.
  EXPECT_NEAR(runs[1].x, 3 / 17.1, 1e-9);
  EXPECT_NEAR(runs[1].end(), 3 / 17.1 + 0.5, 1e-9);
  EXPECT_EQ(runs[2].text, "I");
  EXPECT_EQ(runs[2].x, 0);
  EXPECT_EQ(runs[3].text, "é ╔═╗");
  EXPECT_EQ(runs[3].line, 1);
  // Columns count characters, not UTF-8 bytes: these five characters take twelve bytes.
  EXPECT_EQ(runs[3].columns, 5);
  // Only the BEL counts. ESC E is listed among the other strings, and the NUL is dropped without
  // being counted.
  EXPECT_EQ(p.unknown_controls, 1);
}

// The width belongs to the whole printout, so one long line on the second sheet also widens the
// first. 136 compressed columns are 7.95 inches and stay within the paper with both margins; 100
// normal ones are 10 inches and do not.
TEST(PrinterLayout, ALineWiderThanThePaperWidensEverySheet) {
  EXPECT_EQ(LayOut("A\fB", kPitches).width, print::kPaperWidth);
  // 136 compressed columns, the register with its margin, fit the paper.
  EXPECT_EQ(LayOut("\x0F" + std::string(136, 'X'), kPitches).width, print::kPaperWidth);
  const Printout wide = LayOut("A\f" + std::string(100, 'X'), kPitches);
  EXPECT_NEAR(wide.width, 10 + 2 * print::kSideMargin, 1e-9);
}

// What counts is the first byte of a value, not which field holds it: the phone field is taken as
// a command, while a name with ESC at its end and a margin of blanks are left out.
TEST(PrinterLayout, ControlStringsAreTheHandOverValuesThatBeginWithAControlByte) {
  CommonBlock c;
  c.NormalPitch = "\x1B" "P";
  c.CompressedPitch = "\x1B\x0F";
  c.CompanyPhone = "\x1B" "E";  // whatever a menu put there, it is no text
  c.ReportMargin = "    ";
  c.CompanyName = "ACME\x1B";
  ControlStrings s = print::ControlStringsOf(c);
  EXPECT_EQ(s.normal, "\x1B" "P");
  EXPECT_EQ(s.compressed, "\x1B\x0F");
  EXPECT_EQ(s.others, std::vector<std::string>{"\x1B" "E"});

  // A printer prints a pitch text that is no command, and so do we.
  c.NormalPitch = "N";
  s = print::ControlStringsOf(c);
  EXPECT_EQ(s.normal, "");
  // With no normal pitch string, N is ordinary text. The compressed string is swallowed and ABNC
  // remains, four columns in one run.
  EXPECT_EQ(LayOut("\x1B\x0F" "AB" "N" "C", s).sheets[0].runs[0].columns, 4);
}

// The question is the same each time, how long the pages of CHEQUES.PRN are. Cheque forms apply
// only when that file is the cheque device and not the report device as well; the stock then
// chooses between the two form lengths.
TEST(PrinterLayout, TheChequePrinterFileIsOnChequeForms) {
  ScratchDir d;
  WriteBytes(d / "CHEQUES.PRN", "x");
  WriteBytes(d / "REPORT.PRN", "x");
  struct Case {
    std::string report, cheque, stock;
    int lines;
  };
  const Case cases[] = {
      {d / "REPORT.PRN", d / "CHEQUES.PRN", "C", print::kChequeFormLines},
      {d / "REPORT.PRN", d / "CHEQUES.PRN", "S", print::kStubFormLines},
      {d / "REPORT.PRN", "LPT2", "C", print::kSheetLines},
      {d / "CHEQUES.PRN", d / "CHEQUES.PRN", "C", print::kSheetLines},  // reports in it too
  };
  for (const Case& c : cases) {
    CommonBlock b;
    b.ReportPrinterDevice = c.report;
    b.ChequePrinterDevice = c.cheque;
    b.ChequeStock = c.stock;
    EXPECT_EQ(print::PageLinesOf(d / "CHEQUES.PRN", b), c.lines) << c.cheque << " " << c.stock;
  }
}

// A folder with a hand-over file whose pitch strings are the usual ones.
struct PrintFolder {
  // Members are built before this body runs, so dir is ready although it is declared below.
  // HANDOVER.TXT beside the printer file is where paydata print looks when no --handover is given.
  PrintFolder() {
    CommonBlock c;
    c.AccountNumber = "1234";
    c.NormalPitch = "\x12";
    c.CompressedPitch = "\x0F";
    c.ReportPrinterDevice = dir / "REPORT.PRN";
    c.ChequePrinterDevice = dir / "CHEQUES.PRN";
    WriteHandOver(dir / "HANDOVER.TXT", c);
  }
  ScratchDir dir;
};

// A word of a PDF page as pdftotext -bbox finds it, in points.
struct Word {
  // Counts from 1, as --page does.
  int page;
  double x0, y0, x1, y1;
  std::string text;
  int line() const { return static_cast<int>(std::floor((y0 + y1) / 2 / 12)); }
  // Columns of 1/pitch inch from the first print position.
  double column(double pitch) const { return (x0 - 72 * print::kSideMargin) * pitch / 72; }
  // The width in columns of 1/pitch inch: 72 points are 10 columns at pitch 10 and 17.1 at the
  // compressed pitch.
  double columns(double pitch) const { return (x1 - x0) * pitch / 72; }
};

struct PdfText {
  std::vector<std::pair<double, double>> page_sizes;
  std::vector<Word> words;
  std::vector<std::string> layout_pages;  // pdftotext -layout, a page each
};

// Runs pdftotext and returns the file it wrote. A missing tool fails the test with a hint and
// gives an empty text. The caller quotes the paths in args; a path with a single quote in it would
// break the shell command.
std::string Poppler(const std::string& args, const std::string& out) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    ADD_FAILURE() << "pdftotext is not installed (Debian poppler-utils: sh tools/packages.sh test)";
    return "";
  }
  const int status = std::system(("pdftotext " + args + " '" + out + "'").c_str());
  EXPECT_EQ(status, 0) << "pdftotext " << args;
  return ReadBytes(out);
}

PdfText ReadPdf(const std::string& pdf) {
  PdfText t;
  const std::string bbox = Poppler("-bbox '" + pdf + "'", pdf + ".html");
  const std::regex page("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
  const std::regex word(
      "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">"
      "([^<]*)</word>");
  // A page element comes before its words, so the number of page sizes gathered so far is the page
  // number of the word at hand.
  for (const std::string& l : testing::Lines(bbox)) {
    std::smatch m;
    if (std::regex_search(l, m, page)) t.page_sizes.emplace_back(std::stod(m[1]), std::stod(m[2]));
    if (std::regex_search(l, m, word))
      t.words.push_back({static_cast<int>(t.page_sizes.size()), std::stod(m[1]), std::stod(m[2]),
                         std::stod(m[3]), std::stod(m[4]), m[5]});
  }
  // pdftotext ends each page with a form feed, so cutting at those gives one text a page; what
  // follows the last one is no page.
  std::string layout = Poppler("-layout '" + pdf + "'", pdf + ".txt");
  for (std::size_t at = 0, ff; (ff = layout.find('\f', at)) != std::string::npos; at = ff + 1)
    t.layout_pages.push_back(layout.substr(at, ff - at));
  return t;
}

// Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx. The
// nine bytes of ╔═╗ give 3.
int Characters(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Returns the first match, pointing into t, which must outlive the pointer. A missing word is
// recorded as a failure and gives null, so callers have to test for it.
const Word* Find(const PdfText& t, int page, const std::string& text) {
  for (const Word& w : t.words)
    if (w.page == page && w.text == text) return &w;
  ADD_FAILURE() << "no word \"" << text << "\" on page " << page;
  return nullptr;
}

TEST(PaydataPrint, PdfHasAPageAFormFeedAndEveryWordInItsLineAndColumn) {
  PrintFolder f;
  WriteBytes(f.dir / "REPORT.PRN",
             "\x0F" "COMPRESSED TEXT\x12 NORMAL\r\n"
             "\r\n"
             "   LINE THREE\r\n"
             "\f"
             "\r\n\r\n      ANDR\x8E \xC9\xCD\xBB\r\n"
             "\f"
             "LAST " + std::string(95, 'X') + "\r\n");
  const auto r = RunPaydata({"print", f.dir / "REPORT.PRN", f.dir / "REPORT.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("3 pages of 66 lines"), std::string::npos) << r.out;
  const PdfText t = ReadPdf(f.dir / "REPORT.pdf");

  ASSERT_EQ(t.page_sizes.size(), 3u);
  for (const auto& [w, h] : t.page_sizes) {
    EXPECT_NEAR(w, 72 * 10.5, 0.01);  // the 100-column line of page 3, and the margins
    EXPECT_NEAR(h, 72 * 11, 0.01);
  }
  ASSERT_EQ(t.layout_pages.size(), 3u);
  EXPECT_EQ(testing::Lines(t.layout_pages[2])[0], "LAST " + std::string(95, 'X'));

  struct Expected {
    int page;
    const char* text;
    int line;
    double column, pitch;
  };
  // Columns are in the word's own pitch. On page 2, six blanks put ANDRÄ at 6; its five letters
  // and a blank put the box at 12.
  const Expected words[] = {
      {1, "COMPRESSED", 0, 0, 17.1},
      {1, "TEXT", 0, 11, 17.1},
      // 15 compressed columns are 8.77 normal ones; then a blank.
      {1, "NORMAL", 0, 15 * 10 / 17.1 + 1, 10},
      {1, "LINE", 2, 3, 10},
      {1, "THREE", 2, 8, 10},
      {2, "ANDRÄ", 2, 6, 10},
      {2, "╔═╗", 2, 12, 10},
      {3, "LAST", 0, 0, 10},
  };
  for (const Expected& e : words) {
    // Find has already reported a missing word; going on lets the remaining words be checked too.
    const Word* w = Find(t, e.page, e.text);
    if (!w) continue;
    EXPECT_EQ(w->line(), e.line) << e.text;
    EXPECT_NEAR(w->column(e.pitch), e.column, 0.01) << e.text;
    // As wide as its characters at its pitch: compressed and normal print.
    EXPECT_NEAR(w->columns(e.pitch), Characters(e.text), 0.01) << e.text;
  }
}

// The 80 signs take 8 inches and leave room for both margins, so the picture keeps the plain paper
// size. At 150 dots an inch a line is 25 rows, and 1650 rows make 66 lines.
TEST(PaydataPrint, PngIsOnePageOnWhiteWithTheTextOnItsLine) {
  PrintFolder f;
  WriteBytes(f.dir / "REPORT.PRN", "PAGE ONE\r\n\f\r\n\r\n" + std::string(80, '#') + "\r\n");
  const auto r = RunPaydata({"print", "--page", "2", f.dir / "REPORT.PRN", f.dir / "page.png"});
  ASSERT_EQ(r.status, 0) << r.err;

  cairo_surface_t* png = cairo_image_surface_create_from_png((f.dir / "page.png").c_str());
  // Cairo returns an error surface, not null, when the file cannot be read, so the status has to
  // be asked.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(png);
  const int height = cairo_image_surface_get_height(png);
  EXPECT_EQ(width, 1275);  // 8.5 by 11 inches at 150 dots an inch
  EXPECT_EQ(height, 1650);
  // Dark dots in each band of 25 rows, one band a line.
  std::vector<int> dark(66);
  // Cairo requires a flush before its pixels are read directly. Rows are stride bytes apart, which
  // may be more than four bytes a pixel times the width.
  cairo_surface_flush(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The low byte is the blue part, enough to tell black from white. A transparent background
      // would read as 0 and count as dark, so the empty lines below also prove that the page is
      // painted white.
      const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
      if ((pixel & 0xFF) < 128) ++dark[y / 25];
    }
  cairo_surface_destroy(png);
  for (int line = 0; line < 66; ++line) {
    if (line == 2) {
      EXPECT_GT(dark[line], 80 * 20) << "the 80 signs of line 3";
    } else {
      EXPECT_EQ(dark[line], 0) << "line " << line + 1 << " is empty";
    }
  }
}

// Each case fails at a different point, from the arguments to the writing of the output. Status 2
// stands for arguments that cannot be used, 1 for files or pages that are not there or not usable.
TEST(PaydataPrint, BadInputIsRefusedAndLeavesTheFolderAsItWas) {
  PrintFolder f;
  const std::string prn = f.dir / "REPORT.PRN";
  WriteBytes(prn, "ONE\fTWO\fTHREE\f");
  WriteBytes(f.dir / "NOTHING.PRN", "\x0F\r");
  WriteBytes(f.dir / "BAD.TXT", "AccountNumber=\"1234\"\n");
  WriteBytes(f.dir / "old.pdf", "the PDF of an earlier run");
  ScratchDir bare;
  WriteBytes(bare / "REPORT.PRN", "ONE");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{f.dir / "NONE.PRN", f.dir / "old.pdf"}, 1, "NONE.PRN"},
      {{bare / "REPORT.PRN", f.dir / "old.pdf"}, 1, "does not exist; name one with --handover"},
      {{"--handover", f.dir / "NONE.TXT", prn, f.dir / "old.pdf"}, 1, "NONE.TXT"},
      {{"--handover", f.dir / "BAD.TXT", prn, f.dir / "old.pdf"}, 1, "BAD.TXT"},
      {{prn, f.dir / "no/such/folder/out.pdf"}, 1, "out.pdf"},
      {{prn, prn + "/out.png"}, 1, "out.png"},
      {{"--page", "4", prn, f.dir / "old.pdf"}, 1, "has 3 pages: there is no page 4"},
      {{"--page=0", prn, f.dir / "old.pdf"}, 1, "there is no page 0"},
      {{f.dir / "NOTHING.PRN", f.dir / "old.pdf"}, 1, "prints nothing"},
      {{prn, f.dir / "out.txt"}, 2, "is no .pdf or .png file name"},
      {{"--page", "two", prn, f.dir / "old.pdf"}, 2, "--page \"two\" is not a whole number"},
      {{"--lines", "0", prn, f.dir / "old.pdf"}, 2, "--lines must be 1 or more"},
      {{prn}, 2, "too few arguments"},
  };
  // Taken after the input files are in place. Comparing names and contents catches a stray partial
  // output as well as a changed old.pdf.
  const auto before = Snapshot(f.dir.dir());
  for (const Case& c : cases) {
    std::vector<std::string> args{"print"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunPaydata(args);
    EXPECT_EQ(r.status, c.status) << c.says << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(f.dir.dir()), before) << c.says;
  }
}

TEST(PaydataPrint, WhatWouldDestroyAnInputOrTakeTheMachinesMemoryIsRefused) {
  PrintFolder f;
  const std::string prn = f.dir / "REPORT.PRN";
  WriteBytes(prn, "ONE\r\n");
  // A printer file given a picture's name, and a hand-over file too.
  WriteBytes(f.dir / "X.pdf", "TWO\r\n");
  std::filesystem::copy_file(f.dir / "HANDOVER.TXT", f.dir / "ho.pdf");
  std::filesystem::create_symlink(f.dir / "X.pdf", f.dir / "link.pdf");
  // A file far larger than any run's (sparse, so it takes no room; in a
  // folder of its own, which is not compared), and a line of a megabyte.
  ScratchDir large;
  { std::ofstream(large / "HUGE.PRN"); }
  std::filesystem::resize_file(large / "HUGE.PRN", print::kMostPrinterFileBytes + 1);
  WriteBytes(f.dir / "WIDE.PRN", std::string(1 << 20, 'W') + "\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{f.dir / "X.pdf", f.dir / "X.pdf"},
       "the output " + f.dir / "X.pdf" + " is the printer file " + f.dir / "X.pdf"},
      {{f.dir / "X.pdf", f.dir / "link.pdf"}, "is the printer file"},
      {{"--handover", f.dir / "ho.pdf", prn, f.dir / "ho.pdf"}, "is the hand-over file"},
      {{large / "HUGE.PRN", f.dir / "out.pdf"},
       "HUGE.PRN holds " + std::to_string(print::kMostPrinterFileBytes + 1) + " bytes, more than"},
      {{f.dir / "WIDE.PRN", f.dir / "out.pdf"}, "wider than the 40 inches of the widest page"},
  };
  const auto before = Snapshot(f.dir.dir());
  for (const Case& c : cases) {
    std::vector<std::string> args{"print", "--handover", f.dir / "HANDOVER.TXT"};
    if (c.args[0] == "--handover") args.resize(1);
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunPaydata(args);
    EXPECT_EQ(r.status, 1) << c.says << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Snapshot(f.dir.dir()), before) << c.says;
  }
}

// cairo is for paydata alone: the payroll programs and the menu stand-in
// run where it is not installed.
TEST(PaydataPrint, OnlyPaydataLoadsCairo) {
  // paydata is in the list as the counter-check: if the search for libcairo did not work at all,
  // its case would fail.
  for (const std::string program : {"payrun", "taxforms", "paymenu", "paydata"}) {
    const std::string path = std::string(PAYROLL_BINARY_DIR) + "/" + program;
    FILE* ldd = ::popen(("ldd '" + path + "' 2>&1").c_str(), "r");
    ASSERT_NE(ldd, nullptr);
    std::string libraries;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, ldd)) libraries += buf;
    // pclose gives the exit status of ldd. Without this check a missing program would pass as one
    // that does not load cairo.
    ASSERT_EQ(::pclose(ldd), 0) << libraries;
    EXPECT_EQ(libraries.find("libcairo") != std::string::npos, program == "paydata")
        << program << ":\n" << libraries;
  }
}

}  // namespace
}  // namespace payroll
