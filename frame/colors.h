// The colour set of a run: six text-mode colour numbers chosen at start-up
// from the common block's ColourFlag.
//
// Colour numbers are those of the text screen: 0 black, 1 blue, 2 green,
// 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, 8 to 15 their bright forms
// (11 light cyan, 14 yellow, 15 bright white). A foreground of 16 or more is
// the colour of foreground - 16, blinking.
#pragma once

#include <string_view>

namespace payroll {

inline constexpr int kBlink = 16;  // added to a foreground colour

struct Colors {
  int selection_fg = 0;   // the selected item of a bar menu
  int selection_bg = 7;
  int highlight_fg = 14;  // boxed titles and important notices
  int highlight_bg = 0;
  int normal_fg = 7;      // all other screen text
  int normal_bg = 0;
};

// "COL" (exactly) selects the colour display's set: light cyan where the
// monochrome set has white.
constexpr Colors ColorsFor(std::string_view colour_flag) {
  Colors c;
  if (colour_flag == "COL") {
    c.selection_bg = 11;
    c.normal_fg = 11;
  }
  return c;
}

}  // namespace payroll
