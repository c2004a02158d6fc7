// Draws laid-out printer sheets with cairo: a PDF document or a PNG picture
// of one sheet, in DejaVu Sans Mono, every character in its column.
#pragma once

#include <string>

#include "tools/print/printout.h"

namespace payroll::print {

inline constexpr double kPictureDpi = 150;

// The PDF of sheets first to last (from 1), one PDF page a sheet.
std::string RenderPdf(const Printout& printout, int first, int last, const std::string& title);
// One sheet (from 1) as a PNG picture, kPictureDpi dots an inch, on white.
std::string RenderPng(const Printout& printout, int sheet);

// cairo and fontconfig keep the fonts for the life of the program; this
// gives them back at its end, so that a leak checker sees only real leaks.
// Nothing may be drawn after it.
void ReleaseFontCaches();

}  // namespace payroll::print
