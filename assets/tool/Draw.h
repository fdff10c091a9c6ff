// Palette, style helpers, text and the vector glyph library shared by every recipe.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace assetgen {

struct Col {
  double r = 0, g = 0, b = 0, a = 1;
};

Col hex(uint32_t rgb, double a = 1.0);
Col mix(Col a, Col b, double t);
Col lighten(Col c, double t);  // towards white
Col darken(Col c, double t);   // towards black
Col withAlpha(Col c, double a);
// Palette colour by name ("vine", "gold", ...); throws on unknown names.
Col palette(const std::string& name);
void setCol(cairo_t* cr, Col c);

extern const Col kInk;

struct Box {
  double x, y, w, h;
  double side() const { return w < h ? w : h; }
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
  Box inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

void roundRect(cairo_t* cr, Box b, double r);
// Fills the current path with a vertical gradient from top (at y0) to bottom (at y1).
void fillVertical(cairo_t* cr, double y0, double y1, Col top, Col bottom, bool preserve = false);

struct Style {
  bool shadow = true;
  bool outline = true;
  bool gloss = true;  // soft top-light gradient
  double alpha = 1.0;
};

using PathFn = std::function<void(cairo_t*)>;

// Draws the path built by `path` in the house style: drop shadow, top-lit fill, ink outline.
// `side` is the canvas's smaller side; it sets the outline width and shadow offset.
void styled(cairo_t* cr, const PathFn& path, Col base, double side, const Style& s = Style());
// Same with a vertical two-colour gradient over the path's extent.
void styledGradient(cairo_t* cr, const PathFn& path, Col top, Col bottom, double side, const Style& s = Style());

// Outline width and the margin a styled shape needs inside its canvas.
double outlineWidth(double side);
double styleMargin(double side);

// A 64-bit splitmix generator seeded from FNV-1a of a text.
uint64_t fnv1a(const std::string& s);
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  explicit Rng(const std::string& s) : state_(fnv1a(s)) {}
  uint64_t next();
  double uniform();                         // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  int pick(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

// Fonts: the display face (rounded) and the UI face. Must be called once before drawing text.
void initFonts(const std::string& displayFont, const std::string& uiFont);
void releaseFonts();
// Draws text centred at (cx, cy); em is the font size. An outline width of 0 draws no outline.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double em, Col fill, Col outline,
              double outlineW, bool display = true);
// Width of a text at a font size.
double textWidth(cairo_t* cr, const std::string& text, double em, bool display = true);

// Draws a named glyph into b. fill is the main colour, accent the detail colour; outline 0 = none.
// Throws std::runtime_error on an unknown name.
void drawGlyph(cairo_t* cr, const std::string& name, Box b, Col fill, Col accent, double outline);
// A gold coin face with rim, inner ring and leaf emboss.
void drawCoin(cairo_t* cr, double cx, double cy, double r, double outline);
// A five-point star path (no drawing).
void starPath(cairo_t* cr, double cx, double cy, double r, double inner, double rotation = 0);

}  // namespace assetgen
