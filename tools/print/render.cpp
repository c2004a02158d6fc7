/*
 * Turns laid-out sheets into the bytes of a PDF or PNG held in a string. RenderPdf and RenderPng
 * check the sheet numbers, make a cairo surface, and hand a context to a Painter, which sets up
 * the font once and then places each run by its line, inches and pitch. Drawing is in points, 72
 * an inch, for both outputs; the picture scales the context instead. Cairo delivers the finished
 * bytes through Append, and a failed status becomes an exception through Check.
 */
#include "tools/print/render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace payroll::print {

namespace {

constexpr std::string_view kFont = "DejaVu Sans Mono";
constexpr double kPoints = 72;                          // an inch
constexpr double kLineHeight = kPoints / kLinesPerInch;  // 12 points
// A printer's characters are as tall in compressed print as in normal
// print, only narrower.
constexpr double kGlyphHeight = 10.5;
constexpr double kBaseline = 9;  // below the top of its line

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

void Check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot draw the ") + what + ": " +
                             cairo_status_to_string(status));
}

// Cairo calls this with one piece of output at a time, so the pieces must be appended in order;
// closure is the string given when the stream was set up.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws sheets on one cairo context in the printer's font.
class Painter {
 public:
  explicit Painter(cairo_t* cr) : cr_(cr) {
    cairo_select_font_face(cr_, std::string(kFont).c_str(), CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting on, advances could be rounded to whole pixels, which would spoil the width
    // measured below.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    // The advance of one character at a size of one point; a font whose
    // characters differ in width is not the monospaced font asked for.
    cairo_set_font_size(cr_, 100);
    cairo_text_extents_t narrow, wide;
    cairo_text_extents(cr_, "i", &narrow);
    cairo_text_extents(cr_, "W", &wide);
    Check(cairo_status(cr_), "font");
    // The widths are compared at size 100, so the tolerance is a ten-thousandth of the font size.
    // A zero advance must be refused too, as Draw divides by it.
    if (narrow.x_advance <= 0 || std::abs(narrow.x_advance - wide.x_advance) > 0.01)
      throw std::runtime_error("the monospaced font " + std::string(kFont) +
                               " is not installed (Debian package fonts-dejavu-core)");
    advance_ = wide.x_advance / 100;
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }

  void Draw(const Sheet& sheet) {
    for (const TextRun& run : sheet.runs) Draw(run);
    // A cairo context keeps its first error and ignores later drawing, so one check after all the
    // runs is enough.
    Check(cairo_status(cr_), "page");
  }

 private:
  void Draw(const TextRun& run) {
    const double cell = kPoints / run.pitch;
    cairo_matrix_t m;
    // Width and height scale apart. At pitch 10 a cell is 7.2 points, at 17.1 about 4.21; dividing
    // by the advance makes a character fill its cell exactly, while the height stays 10.5.
    cairo_matrix_init_scale(&m, cell / advance_, kGlyphHeight);
    cairo_set_font_matrix(cr_, &m);
    const double x = (kSideMargin + run.x) * kPoints;
    const double y = run.line * kLineHeight + kBaseline;

    // Null pointers make cairo allocate both arrays, which are freed after drawing.
    cairo_glyph_t* glyphs = nullptr;
    int glyph_count = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int cluster_count = 0;
    cairo_text_cluster_flags_t flags{};
    Check(cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), x, y, run.text.data(),
                                           static_cast<int>(run.text.size()), &glyphs,
                                           &glyph_count, &clusters, &cluster_count, &flags),
          "text");
    // One cluster a character, one character a column: every glyph goes to
    // the column of its character, whatever the font's own advance.
    int g = 0;
    // The column follows the cluster k, not the glyph g, so a character made of several glyphs
    // still takes one column.
    for (int k = 0; k < cluster_count; ++k) {
      for (int n = 0; n < clusters[k].num_glyphs && g < glyph_count; ++n, ++g) {
        glyphs[g].x = x + k * cell;
        glyphs[g].y = y;
      }
    }
    // The text and clusters go along with the glyphs so that the PDF can keep the characters as
    // text.
    cairo_show_text_glyphs(cr_, run.text.data(), static_cast<int>(run.text.size()), glyphs,
                           glyph_count, clusters, cluster_count, flags);
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
  }

  cairo_t* cr_;
  double advance_ = 0.6;
};

// Sheets count from 1, so a printout without sheets refuses every number.
void CheckSheet(const Printout& printout, int sheet) {
  if (sheet < 1 || sheet > static_cast<int>(printout.sheets.size()))
    throw std::out_of_range("no sheet " + std::to_string(sheet));
}

}  // namespace

std::string RenderPdf(const Printout& printout, int first, int last, const std::string& title) {
  CheckSheet(printout, first);
  CheckSheet(printout, last);
  // Declared before the surface, so it outlives it: cairo may still write to the string while the
  // surface is being destroyed.
  std::string pdf;
  Surface surface(cairo_pdf_surface_create_for_stream(
      Append, &pdf, printout.width * kPoints, printout.height() * kPoints));
  Check(cairo_surface_status(surface.get()), "PDF");
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "paydata print");
  {
    Context cr(cairo_create(surface.get()));
    Painter painter(cr.get());
    for (int s = first; s <= last; ++s) {
      painter.Draw(printout.sheets[s - 1]);
      cairo_show_page(cr.get());
    }
    Check(cairo_status(cr.get()), "PDF");
  }
  // Finishing writes out the rest of the document, so the string is complete only after this.
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()), "PDF");
  return pdf;
}

std::string RenderPng(const Printout& printout, int sheet) {
  CheckSheet(printout, sheet);
  const double scale = kPictureDpi / kPoints;
  // A sheet 8.5 by 11 inches gives 1275 by 1650 pixels.
  const int width = static_cast<int>(std::lround(printout.width * kPictureDpi));
  const int height = static_cast<int>(std::lround(printout.height() * kPictureDpi));
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  Check(cairo_surface_status(surface.get()), "picture");
  {
    Context cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), scale, scale);
    Painter painter(cr.get());
    painter.Draw(printout.sheets[sheet - 1]);
    Check(cairo_status(cr.get()), "picture");
  }
  std::string png;
  Check(cairo_surface_write_to_png_stream(surface.get(), Append, &png), "picture");
  return png;
}

void ReleaseFontCaches() {
  // Cairo's caches hold fontconfig objects, so they must go before fontconfig itself is shut down.
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace payroll::print
