/*
 * Turns a list of problems into pages and shows them one at a time, waiting for a key after each.
 * RefusalScreens does the paging without touching the screen; ShowRefusal calls it once with the
 * limits below and draws the pages in order.
 */
#include "frame/refusal.h"

#include <utility>

#include "frame/text.h"

namespace payroll {

namespace {

// The heading on row 2, the problems from row 4, the prompt on row 24.
constexpr int kFirstRow = 4;
// Rows 4 to 22, so that row 23 stays blank above the prompt.
constexpr std::size_t kRows = 19;
constexpr std::size_t kWidth = 78;

}  // namespace

std::vector<std::vector<std::string>> RefusalScreens(const std::vector<std::string>& problems,
                                                     std::size_t rows, std::size_t width) {
  // One empty screen to begin with keeps back() valid; without problems the heading and prompt
  // still appear once.
  std::vector<std::vector<std::string>> screens(1);
  for (const std::string& problem : problems) {
    std::vector<std::string> lines = WrapText(problem, width, "  ");
    // With 19 rows, a problem of 3 lines after 17 goes to a new screen (20 > 19). An empty screen
    // is used as it is, or a problem longer than a screen would leave a blank one before it.
    if (screens.back().size() + lines.size() > rows && !screens.back().empty())
      screens.emplace_back();
    for (std::string& line : lines) {
      // Reached in mid-problem only by one longer than a whole screen.
      if (screens.back().size() == rows) screens.emplace_back();
      screens.back().push_back(std::move(line));
    }
  }
  return screens;
}

void ShowRefusal(Screen& s, Keyboard& keys, const Colors& colors, std::string_view heading,
                 const std::vector<std::string>& problems) {
  const auto screens = RefusalScreens(problems, kRows, kWidth);
  for (std::size_t n = 0; n < screens.size(); ++n) {
    s.Clear();
    s.ShowCursor(false);
    UseHighlight(s, colors);
    s.Locate(2, 1);
    s.Print(heading);
    UseNormal(s, colors);
    int row = kFirstRow;
    for (const std::string& line : screens[n]) {
      s.Locate(row++, 1);
      s.Print(line);
    }
    s.Locate(24, 1);
    UseHighlight(s, colors);
    if (n + 1 < screens.size()) {
      s.Print("PRESS ANY KEY FOR THE NEXT SCREEN (" + std::to_string(n + 1) + " OF " +
              std::to_string(screens.size()) + ")");
    } else {
      s.Print("PRESS ANY KEY TO RETURN TO THE MENU");
    }
    UseNormal(s, colors);
    keys.ReadKey();
  }
  s.Clear();
  s.Locate(25, 1);
}

}  // namespace payroll
