// The screen of a program that refuses to do its work: a heading that says
// nothing was done, every problem found, on as many screens as they need
// (a key for the next one), and "PRESS ANY KEY TO RETURN TO THE MENU" on
// the last. payrun shows it for a run its check refuses, and payrun and
// taxforms for a company they cannot work on (in use, a printer that would
// destroy a company file).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frame/colors.h"
#include "frame/keys.h"
#include "frame/screen.h"

namespace payroll {

// The problems as the screens that show them: each problem broken at blanks
// into lines of at most `width` characters (the lines after its first
// indented by two blanks), at most `rows` lines to a screen, a problem kept
// whole on one screen whenever it fits on one.
std::vector<std::vector<std::string>> RefusalScreens(const std::vector<std::string>& problems,
                                                     std::size_t rows, std::size_t width);

// Shows the screens, the heading on row 2, the problems from row 4 and the
// prompt on row 24, reading a key for each; then clears the screen and
// leaves the cursor on its last row.
void ShowRefusal(Screen& screen, Keyboard& keys, const Colors& colors, std::string_view heading,
                 const std::vector<std::string>& problems);

}  // namespace payroll
