/*
 * Turns colours, shapes, text and named glyphs into cairo drawing calls on a context that the
 * caller owns. Shapes come in as path callbacks, which the styling functions run again for the
 * shadow, the fill and the outline, so a callback must add the same path on each run. Glyphs take
 * a similar route: drawGlyph looks up a small function by name and hands it a Pen, which maps unit
 * coordinates to the target box and paints ink outlines beneath the fills. Text depends on
 * process-wide FreeType and cairo faces, so initFonts must succeed before text is measured or
 * drawn, and releaseFonts ends their use. The random generator and the string hash use integer
 * arithmetic alone, so equal input gives equal output.
 */
#include "assets/tool/Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace assetgen {

// Shared outline colour, used by outlinePass, by drawCoin and by Pen for glyph outlines and dark
// details.
const Col kInk = hex(0x1B1B1F);

// Reads red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, and ignores higher bits.
// For example 0xF5B83D gives 245/255, 184/255 and 61/255, about 0.96, 0.72 and 0.24.
Col hex(uint32_t rgb, double a) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}
// Linear blend of all four channels, alpha included: t = 0 gives a and t = 1 gives b. t is not
// clamped, so values outside 0 to 1 extrapolate past the two colours.
Col mix(Col a, Col b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white target carries c's own alpha, so the blend changes only the colour and a translucent
// input stays equally translucent. With t = 0.25 a channel of 0.2 becomes 0.4; darken with the
// same t takes 0.8 to 0.6.
Col lighten(Col c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Col darken(Col c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Col withAlpha(Col c, double a) {
  c.a = a;
  return c;
}

Col palette(const std::string& name) {
  // Built once, on the first call, and then only read.
  static const std::map<std::string, uint32_t> colours = {
      {"vine", 0x2E7D4F},  {"leaf", 0x6BBF59},  {"moss", 0x1F4D36},     {"plum", 0x5B2A6E},
      {"sky", 0x4AA3DF},   {"red", 0xD64541},   {"gold", 0xF5B83D},     {"gold-dark", 0xB7791F},
      {"cream", 0xFFF3D6}, {"berry", 0xA23E7A}, {"coral", 0xF0704A},    {"ink", 0x1B1B1F},
      {"charcoal", 0x2A2A30}, {"mid", 0x2F6B5A}, {"white", 0xFFFFFF},   {"grey", 0xB8BCC4},
      {"steel", 0x9AA3AE}, {"wood", 0x9C6B30},  {"blue", 0x3B7FD0},     {"orange", 0xF08A24}};
  auto it = colours.find(name);
  // An unknown name stops the drawing with an error instead of painting in some fallback colour.
  if (it == colours.end()) throw std::runtime_error("unknown colour " + name);
  return hex(it->second);
}

void setCol(cairo_t* cr, Col c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, Box b, double r) {
  // A radius above half the shorter side would make the corner arcs overlap. A box of 40 by 10
  // with r = 8 is therefore drawn with r = 5, which gives round ends.
  r = std::min(r, std::min(b.w, b.h) / 2);
  // Starts a separate contour, so no line is drawn from wherever the current path ended. The
  // rectangle is added to the path and nothing already there is cleared.
  cairo_new_sub_path(cr);
  // Each cairo_arc first draws a line from the current point to its own start, which is how the
  // straight sides arise. The corners must stay in this clockwise order, from top right to top
  // left.
  cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
  cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// Fills the path already on the context, with the gradient running from y0 to y1. Parts of the
// path beyond that range take the nearer end colour. Pass preserve when the same path is to be
// stroked or filled again afterwards, because a plain cairo_fill clears it.
void fillVertical(cairo_t* cr, double y0, double y1, Col top, Col bottom, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  if (preserve) {
    cairo_fill_preserve(cr);
  } else {
    cairo_fill(cr);
  }
  // The context holds its own reference to the pattern set as its source, so this gives up only
  // the local one.
  cairo_pattern_destroy(p);
}

// Three percent of the side but at least 1, so small shapes keep a visible line: side 100 gives 3,
// while side 20 would give 0.6 and is raised to 1.
double outlineWidth(double side) { return std::max(1.0, 0.03 * side); }
// Room to leave around a styled shape: the outer half of the outline, the shadow offset and one
// spare unit. Side 100 gives 1.5 + 2 + 1 = 4.5. The middle term must stay equal to the offset d in
// shadowPass, or shadows could reach beyond the margin.
double styleMargin(double side) { return outlineWidth(side) * 0.5 + std::max(1.0, 0.02 * side) + 1; }

namespace {

void shadowPass(cairo_t* cr, const PathFn& path, double side, const Style& s) {
  if (!s.shadow) return;
  // The offset to the right and down follows the size of the shape and never drops below one unit.
  double d = std::max(1.0, 0.02 * side);
  cairo_save(cr);
  // Moving the coordinate system before running the callback shifts the whole shape without the
  // callback knowing about it. The restore below takes the shift away again for the passes that
  // follow.
  cairo_translate(cr, d, d);
  cairo_new_path(cr);
  path(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25 * s.alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void outlinePass(cairo_t* cr, const PathFn& path, double side, const Style& s) {
  if (!s.outline) return;
  // Builds the path afresh, because the fill before this pass consumed it. The stroke is centred
  // on the edge, so half its width lies over the fill and half outside it.
  cairo_new_path(cr);
  path(cr);
  // withAlpha replaces the alpha instead of multiplying it, so the outline fades exactly with the
  // style's alpha.
  setCol(cr, withAlpha(kInk, s.alpha));
  cairo_set_line_width(cr, outlineWidth(side));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

void styledGradient(cairo_t* cr, const PathFn& path, Col top, Col bottom, double side, const Style& s) {
  // The order matters: the shadow lies underneath, the fill covers the part of it below the shape,
  // and the outline comes last so that the fill cannot hide its inner half.
  shadowPass(cr, path, side, s);
  cairo_new_path(cr);
  path(cr);
  double x0, y0, x1, y1;
  // Measures the real extent of the path, so the gradient spans exactly the height of the shape
  // wherever the callback put it. This has to happen before cairo_fill, which empties the path.
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  // The style's alpha multiplies the colour's own: a colour at 0.5 in a style at 0.5 is painted at
  // 0.25.
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a * s.alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a * s.alpha);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  outlinePass(cr, path, side, s);
}

void styled(cairo_t* cr, const PathFn& path, Col base, double side, const Style& s) {
  // Gloss is a mild vertical gradient, 12 percent towards white at the top and 4 percent towards
  // black at the bottom. Without it both stops are the base colour, which gives a flat fill
  // through the same code.
  Col top = s.gloss ? lighten(base, 0.12) : base;
  Col bottom = s.gloss ? darken(base, 0.04) : base;
  styledGradient(cr, path, top, bottom, side, s);
}

uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  // Reading bytes as unsigned keeps values above 127 positive. With a signed char, byte 0xE9 would
  // become -23 and its sign bits would flip the upper part of the hash, so results would differ
  // between platforms.
  for (unsigned char c : s) {
    // The xor comes before the multiplication, and the product wraps modulo 2^64. Swapping the two
    // steps or changing a constant changes every result, and so whatever is derived from them.
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

uint64_t Rng::next() {
  // A SplitMix64 step: the state advances by a fixed odd amount, so it passes through all 2^64
  // values before repeating, and the lines below only scramble a copy. Equal starting states give
  // equal sequences.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result lies
// in [0, 1): the largest value is 1 - 2^-53, so 1 itself is never returned.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

// ---- Text

namespace {

// Font state shared by the whole process. Index 0 is the display font and index 1 the UI font in
// both arrays, and each cairo face wraps the FreeType face at the same index. The pointers are not
// freed by a destructor; releaseFonts does that.
struct Fonts {
  FT_Library lib = nullptr;
  FT_Face faces[2] = {nullptr, nullptr};
  cairo_font_face_t* cairoFaces[2] = {nullptr, nullptr};
  std::mutex mutex;  // FreeType faces are not safe to use from two threads at once
};
Fonts& fonts() {
  static Fonts f;
  return f;
}

// Called with the fonts mutex held. It throws when the slot is empty, that is before initFonts has
// filled it or after releaseFonts has cleared it.
cairo_font_face_t* face(bool display) {
  cairo_font_face_t* f = fonts().cairoFaces[display ? 0 : 1];
  if (!f) throw std::runtime_error("fonts not initialised");
  return f;
}

}  // namespace

// Must run before any text call, and does not take the mutex, so it has to finish before other
// threads measure or draw text. If a font fails to load, whatever was loaded before it stays in
// place, and releaseFonts can still free it.
void initFonts(const std::string& displayFont, const std::string& uiFont) {
  Fonts& f = fonts();
  // FreeType functions return zero on success, so a non-zero result means failure here and in the
  // loop below.
  if (FT_Init_FreeType(&f.lib)) throw std::runtime_error("FreeType init failed");
  const std::string paths[2] = {displayFont, uiFont};
  for (int i = 0; i < 2; ++i) {
    if (FT_New_Face(f.lib, paths[i].c_str(), 0, &f.faces[i]))
      throw std::runtime_error("cannot load font " + paths[i] + " (is its Debian package installed?)");
    // The cairo face refers to the FreeType face without owning it, so both are kept and both have
    // to be released.
    f.cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(f.faces[i], 0);
  }
}

void releaseFonts() {
  Fonts& f = fonts();
  for (int i = 0; i < 2; ++i) {
    // Takes things down in the reverse order of creation: the cairo wrapper, then the FreeType
    // face under it, and the library after both faces. The null checks let this work after an
    // initFonts that failed halfway.
    if (f.cairoFaces[i]) cairo_font_face_destroy(f.cairoFaces[i]);
    if (f.faces[i]) FT_Done_Face(f.faces[i]);
    // Cleared pointers make a second call do nothing, and make later text calls throw in face()
    // instead of using a freed font.
    f.cairoFaces[i] = nullptr;
    f.faces[i] = nullptr;
  }
  if (f.lib) FT_Done_FreeType(f.lib);
  f.lib = nullptr;
}

// Takes the size in em units of the context's user space. It leaves the chosen face and size set
// on the context.
double textWidth(cairo_t* cr, const std::string& text, double em, bool display) {
  std::lock_guard<std::mutex> lock(fonts().mutex);
  cairo_set_font_face(cr, face(display));
  cairo_set_font_size(cr, em);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // The advance is how far the pen moves, so it counts side bearings and trailing spaces, which
  // the ink width would miss.
  return ext.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double em, Col fill, Col outline,
              double outlineW, bool display) {
  {
    // The lock covers only the calls that use the font. Once the text has become a path, stroking
    // and filling need no font, so they run outside this block.
    std::lock_guard<std::mutex> lock(fonts().mutex);
    cairo_set_font_face(cr, face(display));
    cairo_set_font_size(cr, em);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_new_path(cr);
    // Centres the visible ink on (cx, cy), not the baseline or the advance. With width 40,
    // x_bearing 2 and cx 100 the origin goes to 78 and the ink spans 80 to 120. Vertically, height
    // 10, y_bearing -10 and cy 50 put the baseline at 55. Strings with descenders therefore get a
    // different baseline from those without.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
  }
  if (outlineW > 0) {
    setCol(cr, outline);
    // The stroke straddles the edge and the fill painted afterwards covers its inner half.
    // Doubling the width leaves outlineW visible outside the letters.
    cairo_set_line_width(cr, outlineW * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Keeps the path for the fill below; a plain cairo_stroke would clear it and leave only the
    // outline.
    cairo_stroke_preserve(cr);
  }
  setCol(cr, fill);
  cairo_fill(cr);
}

// ---- Glyphs

void starPath(cairo_t* cr, double cx, double cy, double r, double inner, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting straight up when rotation is 0. Even corners lie at r
    // and odd ones at r * inner, so r = 0.46 with inner = 0.46 puts the notches at about 0.21.
    double a = -M_PI / 2 + rotation + i * M_PI / 5;
    double rr = (i % 2) ? r * inner : r;
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// Paints from the outside in: outline, disc, ring, leaf, shine. Sizes other than the outline are
// fractions of r, so the design scales with the coin. The line width, source and round line cap
// set on the way stay on the caller's context.
void drawCoin(cairo_t* cr, double cx, double cy, double r, double outline) {
  Col gold = palette("gold"), dark = palette("gold-dark");
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  if (outline > 0) {
    setCol(cr, kInk);
    // Doubled because the disc's fill covers the inner half of the stroke.
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.86, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 1, gold.r * 0.92, gold.g * 0.85, gold.b * 0.8);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, r * 0.09);
  setCol(cr, dark);
  cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * M_PI);
  cairo_stroke(cr);
  // Leaf emboss: a pointed leaf with its midrib.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A negative angle turns counter-clockwise on screen, so the leaf's tip leans 36 degrees to the
  // left.
  cairo_rotate(cr, -M_PI / 5);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -r * 0.5);
  cairo_curve_to(cr, r * 0.36, -r * 0.25, r * 0.36, r * 0.25, 0, r * 0.5);
  cairo_curve_to(cr, -r * 0.36, r * 0.25, -r * 0.36, -r * 0.25, 0, -r * 0.5);
  setCol(cr, withAlpha(dark, 0.85));
  cairo_fill(cr);
  cairo_move_to(cr, 0, -r * 0.4);
  cairo_line_to(cr, 0, r * 0.45);
  cairo_set_line_width(cr, r * 0.05);
  setCol(cr, lighten(gold, 0.3));
  cairo_stroke(cr);
  cairo_restore(cr);
  // Shine arc on the upper left.
  cairo_new_path(cr);
  // Radius 0.86 with half a line width of 0.04 keeps the shine between 0.82 and 0.90 of r, clear
  // of the ring, whose outer edge is at about 0.785.
  cairo_arc(cr, cx, cy, r * 0.86, M_PI * 1.05, M_PI * 1.45);
  cairo_set_line_width(cr, r * 0.08);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_stroke(cr);
}

namespace {

// Draws glyph parts in unit coordinates of a box; outlines are stroked in device space so
// non-square boxes keep even line widths. Outlines of all parts go first, then their fills.
class Pen {
 public:
  // Round caps and joins stay set for the glyph's whole drawing. drawGlyph wraps the Pen in a save
  // and restore, so they do not leak to the caller.
  Pen(cairo_t* cr, Box b, double outline) : cr_(cr), b_(b), o_(outline) {
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  double px(double unit) const { return unit * b_.side(); }

  // Filled parts sharing one outline.
  void fill(std::initializer_list<PathFn> parts, Col c, bool evenOdd = false) {
    // Stroking every part before filling any lets the later fills cover the outlines where parts
    // overlap, so the parts read as one silhouette. Stroking and filling part by part would leave
    // ink seams at the joins.
    if (o_ > 0) {
      for (const auto& p : parts) {
        build(p);
        setCol(cr_, kInk);
        // Twice o_, since the fill hides the inner half and o_ is the width left showing.
        cairo_set_line_width(cr_, 2 * o_);
        cairo_stroke(cr_);
      }
    }
    for (const auto& p : parts) {
      build(p);
      cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      setCol(cr_, c);
      cairo_fill(cr_);
      // Goes back to the winding rule, which plain() relies on without setting it.
      cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    }
  }
  // Detail without outline.
  void plain(const PathFn& p, Col c) {
    build(p);
    setCol(cr_, c);
    cairo_fill(cr_);
  }
  // Stroked line of a width in units of the box's smaller side.
  void line(const PathFn& p, Col c, double width, bool outline = true) {
    // The outline is a wider ink line under the coloured one. On a box with side 100, width 0.15
    // and o_ = 2 give 19 units of ink below 15 of colour, so 2 show on each side.
    if (outline && o_ > 0) {
      build(p);
      setCol(cr_, kInk);
      cairo_set_line_width(cr_, px(width) + 2 * o_);
      cairo_stroke(cr_);
    }
    build(p);
    setCol(cr_, c);
    cairo_set_line_width(cr_, px(width));
    cairo_stroke(cr_);
  }
  // Turns about the centre of the box, clockwise on screen for positive angles. It stays in force
  // for the parts drawn afterwards, and repeated calls add up, so a glyph calls it before its
  // first part. The restore in drawGlyph ends it.
  void rotateAbout(double angle) {
    cairo_translate(cr_, b_.cx(), b_.cy());
    cairo_rotate(cr_, angle);
    cairo_translate(cr_, -b_.cx(), -b_.cy());
  }

 private:
  void build(const PathFn& p) {
    // Drops any leftover path, so each part starts empty.
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, b_.x, b_.y);
    // Maps the unit square onto the box while the callback runs. Width and height must not be
    // zero, as cairo rejects a zero scale and puts the context into an error state.
    cairo_scale(cr_, b_.w, b_.h);
    p(cr_);
    // cairo_save and cairo_restore do not cover the path, so the points survive while the scaling
    // is undone. Stroking after this point is what keeps line widths even in a box that is not
    // square.
    cairo_restore(cr_);
  }
  // Borrowed from the caller; Pen neither references nor destroys it.
  cairo_t* cr_;
  Box b_;
  // Visible outline width in the caller's units, not in unit coordinates. Zero or less means no
  // outline.
  double o_;
};

// Path helpers in unit coordinates.
void circle(cairo_t* cr, double x, double y, double r) {
  // Without a new sub-path the arc would be joined by a line to whatever was drawn before it in
  // the same callback.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}
void ellipse(cairo_t* cr, double x, double y, double rx, double ry, double rot = 0) {
  cairo_save(cr);
  // Moves, then turns, then scales a unit circle, so rx and ry are measured along the turned axes
  // and rot is in radians. The restore at the end keeps the path. Neither radius may be zero.
  cairo_translate(cr, x, y);
  cairo_rotate(cr, rot);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}
void poly(cairo_t* cr, std::initializer_list<double> xy) {
  std::vector<double> v(xy);
  cairo_new_sub_path(cr);
  // Takes x, y pairs; a leftover single number is ignored. The first cairo_line_to of a new
  // sub-path acts as a move, so no separate start is needed.
  for (size_t i = 0; i + 1 < v.size(); i += 2) cairo_line_to(cr, v[i], v[i + 1]);
  cairo_close_path(cr);
}
void polyline(cairo_t* cr, std::initializer_list<double> xy) {
  std::vector<double> v(xy);
  // Needs at least one full pair, as the first two values are read unchecked. The line stays open,
  // which suits Pen's line().
  cairo_move_to(cr, v[0], v[1]);
  for (size_t i = 2; i + 1 < v.size(); i += 2) cairo_line_to(cr, v[i], v[i + 1]);
}
void rrect(cairo_t* cr, double x, double y, double w, double h, double r) { roundRect(cr, {x, y, w, h}, r); }
void heartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  // Two mirrored curves run from the bottom tip to the dip at the top and back. Around cy they
  // span from 0.42 * s below to 0.22 * s above at the centre line, with the lobes rising higher on
  // either side.
  cairo_move_to(cr, cx, cy + 0.42 * s);
  cairo_curve_to(cr, cx - 0.62 * s, cy - 0.02 * s, cx - 0.42 * s, cy - 0.55 * s, cx, cy - 0.22 * s);
  cairo_curve_to(cr, cx + 0.42 * s, cy - 0.55 * s, cx + 0.62 * s, cy - 0.02 * s, cx, cy + 0.42 * s);
  cairo_close_path(cr);
}
void arrowHead(cairo_t* cr, double x, double y, double angle, double s) {
  // The rear corners lie 2.5 radians, about 143 degrees, to either side of the tip's direction.
  // With x = 0.88, angle 0 and s = 0.15 the tip is at 1.03 and the back edge at about 0.76.
  double a1 = angle + 2.5, a2 = angle - 2.5;
  poly(cr, {x + s * std::cos(angle), y + s * std::sin(angle), x + s * std::cos(a1), y + s * std::sin(a1),
            x + s * std::cos(a2), y + s * std::sin(a2)});
}
void personPath(cairo_t* cr, double cx, double top, double s) {
  // The head is a circle of diameter 0.34 * s hanging from top, and the shoulders end flat at 0.85
  // * s. The curve peaks at about 0.53 * s, which leaves a gap below the head.
  circle(cr, cx, top + 0.17 * s, 0.17 * s);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - 0.33 * s, top + 0.85 * s);
  cairo_curve_to(cr, cx - 0.33 * s, top + 0.42 * s, cx + 0.33 * s, top + 0.42 * s, cx + 0.33 * s, top + 0.85 * s);
  cairo_close_path(cr);
}
void rocketBody(Pen& p, Col fill, Col accent) {
  // Fins and flame go first so that the hull covers their inner edges; the window comes last, on
  // top of the hull.
  p.fill({[](cairo_t* c) { poly(c, {0.3, 0.55, 0.12, 0.8, 0.32, 0.76}); },
          [](cairo_t* c) { poly(c, {0.7, 0.55, 0.88, 0.8, 0.68, 0.76}); }},
         palette("red"));
  p.fill({[](cairo_t* c) { poly(c, {0.38, 0.76, 0.5, 0.98, 0.62, 0.76}); }}, palette("gold"));
  p.fill({[](cairo_t* c) {
           cairo_move_to(c, 0.5, 0.04);
           cairo_curve_to(c, 0.74, 0.2, 0.72, 0.6, 0.66, 0.78);
           cairo_line_to(c, 0.34, 0.78);
           cairo_curve_to(c, 0.28, 0.6, 0.26, 0.2, 0.5, 0.04);
           cairo_close_path(c);
         }},
         fill);
  p.fill({[](cairo_t* c) { circle(c, 0.5, 0.38, 0.09); }}, accent);
}
void lockPath(Pen& p, Col fill) {
  // The shackle is drawn before the body and reaches down to 0.5, below the body's top edge at
  // 0.44, so its ends are hidden. The arc from pi to 2 pi is the upper half, because y grows
  // downwards.
  p.line([](cairo_t* c) {
    cairo_move_to(c, 0.3, 0.5);
    cairo_line_to(c, 0.3, 0.32);
    cairo_arc(c, 0.5, 0.32, 0.2, M_PI, 2 * M_PI);
    cairo_line_to(c, 0.7, 0.5);
  }, darken(fill, 0.25), 0.1);
  p.fill({[](cairo_t* c) { rrect(c, 0.16, 0.44, 0.68, 0.5, 0.1); }}, fill);
  p.plain([](cairo_t* c) {
    // The circle and the wedge overlap and both run clockwise, so the winding rule fills them as
    // one keyhole. Opposite directions would cancel out in the overlap.
    circle(c, 0.5, 0.63, 0.07);
    poly(c, {0.46, 0.64, 0.54, 0.64, 0.56, 0.82, 0.44, 0.82});
  }, kInk);
}

using GlyphFn = void (*)(Pen&, Col, Col);

// Maps each glyph name to its drawing function, built once on first use. The lambdas capture
// nothing, which is what lets them convert to plain function pointers. They receive the pen, the
// fill and the accent; an unnamed last parameter means the glyph ignores the accent.
const std::map<std::string, GlyphFn>& glyphs() {
  static const std::map<std::string, GlyphFn> table = {
      {"arrow_left",
       [](Pen& p, Col f, Col) {
         // Shaft and head belong to one callback, so the ink of both lies under the colour of both
         // and no outline crosses the joint.
         p.line([](cairo_t* c) {
           polyline(c, {0.78, 0.5, 0.24, 0.5});
           polyline(c, {0.48, 0.24, 0.22, 0.5, 0.48, 0.76});
         }, f, 0.15);
       }},
      {"book",
       [](Pen& p, Col f, Col a) {
         p.fill({[](cairo_t* c) {
                   cairo_move_to(c, 0.5, 0.3);
                   cairo_curve_to(c, 0.38, 0.2, 0.2, 0.2, 0.08, 0.26);
                   cairo_line_to(c, 0.08, 0.78);
                   cairo_curve_to(c, 0.2, 0.72, 0.38, 0.72, 0.5, 0.8);
                   cairo_close_path(c);
                 },
                 [](cairo_t* c) {
                   cairo_move_to(c, 0.5, 0.3);
                   cairo_curve_to(c, 0.62, 0.2, 0.8, 0.2, 0.92, 0.26);
                   cairo_line_to(c, 0.92, 0.78);
                   cairo_curve_to(c, 0.8, 0.72, 0.62, 0.72, 0.5, 0.8);
                   cairo_close_path(c);
                 }},
                f);
         p.line([](cairo_t* c) {
           for (double y : {0.38, 0.5, 0.62}) {
             polyline(c, {0.17, y, 0.41, y + 0.02});
             polyline(c, {0.59, y + 0.02, 0.83, y});
           }
         }, a, 0.035, false);
       }},
      {"gear",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) {
                  const int teeth = 8;
                  cairo_new_sub_path(c);
                  // Four points per tooth, 11.25 degrees apart. Points 1 and 2 of each four lie on
                  // the outer radius 0.42 and points 0 and 3 on the inner 0.31, which gives flat
                  // tops and sloping sides.
                  for (int i = 0; i < teeth * 4; ++i) {
                    double ang = (i / (teeth * 4.0)) * 2 * M_PI;
                    double r = (i % 4 == 1 || i % 4 == 2) ? 0.42 : 0.31;
                    cairo_line_to(c, 0.5 + r * std::cos(ang), 0.5 + r * std::sin(ang));
                  }
                  cairo_close_path(c);
                  cairo_new_sub_path(c);
                  // The centre circle becomes a hole because the parts are filled with the
                  // even-odd rule: a point inside both contours counts as outside.
                  cairo_arc_negative(c, 0.5, 0.5, 0.12, 2 * M_PI, 0);
                }},
                f, true);
       }},
      {"shuffle",
       [](Pen& p, Col f, Col) {
         p.line([](cairo_t* c) {
           cairo_move_to(c, 0.14, 0.3);
           cairo_curve_to(c, 0.46, 0.3, 0.46, 0.7, 0.72, 0.7);
           cairo_move_to(c, 0.14, 0.7);
           cairo_curve_to(c, 0.46, 0.7, 0.46, 0.3, 0.72, 0.3);
         }, f, 0.1);
         // The heads' back edges are at about 0.76, while the lines end at 0.72 with round caps of
         // radius 0.05, so line and head meet without a gap.
         p.fill({[](cairo_t* c) { arrowHead(c, 0.88, 0.3, 0, 0.15); },
                 [](cairo_t* c) { arrowHead(c, 0.88, 0.7, 0, 0.15); }},
                f);
       }},
      {"bomb",
       [](Pen& p, Col f, Col) {
         // The fuse comes first so that the body and cap hide its lower end, and the spark is
         // added last over its upper end.
         p.line([](cairo_t* c) {
           cairo_move_to(c, 0.62, 0.3);
           cairo_curve_to(c, 0.68, 0.16, 0.78, 0.14, 0.82, 0.2);
         }, palette("gold-dark"), 0.05);
         p.fill({[](cairo_t* c) { circle(c, 0.44, 0.58, 0.3); },
                 [](cairo_t* c) { poly(c, {0.52, 0.3, 0.64, 0.23, 0.72, 0.36, 0.6, 0.43}); }},
                f);
         p.plain([](cairo_t* c) { ellipse(c, 0.34, 0.48, 0.08, 0.05, -0.7); }, {1, 1, 1, 0.55});
         p.fill({[](cairo_t* c) { starPath(c, 0.84, 0.17, 0.12, 0.45); }}, palette("gold"));
       }},
      {"rocket",
       [](Pen& p, Col f, Col a) {
         // A quarter of pi turns the upright rocket so that its nose points to the upper right.
         p.rotateAbout(M_PI / 4);
         rocketBody(p, f, a);
       }},
      {"rocket_tall", [](Pen& p, Col f, Col) { rocketBody(p, f, palette("sky")); }},
      {"bulb",
       [](Pen& p, Col f, Col a) {
         p.line([](cairo_t* c) {
           for (int i = 0; i < 5; ++i) {
             // The half step centres five rays over the upper half: 198, 234, 270, 306 and 342
             // degrees, with the middle one straight up. They start at radius 0.34, clear of the
             // glass at 0.24.
             double ang = M_PI + (i + 0.5) * M_PI / 5;
             cairo_move_to(c, 0.5 + 0.34 * std::cos(ang), 0.42 + 0.34 * std::sin(ang));
             cairo_line_to(c, 0.5 + 0.44 * std::cos(ang), 0.42 + 0.44 * std::sin(ang));
           }
         }, f, 0.05);
         p.fill({[](cairo_t* c) {
                   cairo_new_sub_path(c);
                   // The arc runs from 144 degrees over the top to 36 degrees and leaves the
                   // bottom open. The two lines that follow narrow this opening into the neck
                   // above the base.
                   cairo_arc(c, 0.5, 0.42, 0.24, M_PI * 0.8, M_PI * 2.2);
                   cairo_line_to(c, 0.6, 0.72);
                   cairo_line_to(c, 0.4, 0.72);
                   cairo_close_path(c);
                 },
                 [](cairo_t* c) { rrect(c, 0.38, 0.72, 0.24, 0.14, 0.04); }},
                f);
         p.line([](cairo_t* c) { polyline(c, {0.4, 0.78, 0.6, 0.78}); }, a, 0.03, false);
       }},
      {"arrow_square",
       [](Pen& p, Col f, Col a) {
         p.fill({[](cairo_t* c) { rrect(c, 0.24, 0.6, 0.52, 0.3, 0.06); }}, lighten(a, 0.5));
         p.fill({[](cairo_t* c) { poly(c, {0.42, 0.08, 0.58, 0.08, 0.58, 0.3, 0.72, 0.3, 0.5, 0.54, 0.28, 0.3, 0.42, 0.3}); }},
                f);
       }},
      {"arrow_up",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { poly(c, {0.5, 0.03, 0.95, 0.32, 0.64, 0.32, 0.64, 0.97, 0.36, 0.97, 0.36, 0.32, 0.05, 0.32}); }},
                f);
         p.plain([](cairo_t* c) { poly(c, {0.5, 0.1, 0.54, 0.3, 0.54, 0.9, 0.46, 0.9, 0.46, 0.3}); }, {1, 1, 1, 0.4});
       }},
      {"camera",
       [](Pen& p, Col f, Col a) {
         p.fill({[](cairo_t* c) { circle(c, 0.26, 0.3, 0.12); }, [](cairo_t* c) { circle(c, 0.5, 0.3, 0.12); },
                 [](cairo_t* c) { rrect(c, 0.1, 0.42, 0.6, 0.36, 0.06); },
                 [](cairo_t* c) { poly(c, {0.7, 0.52, 0.9, 0.44, 0.9, 0.78, 0.7, 0.68}); }},
                f);
         p.plain([](cairo_t* c) {
           circle(c, 0.26, 0.3, 0.04);
           circle(c, 0.5, 0.3, 0.04);
         }, a);
         p.fill({[](cairo_t* c) { circle(c, 0.8, 0.2, 0.12); }}, palette("gold"));
       }},
      {"chest",
       [](Pen& p, Col f, Col a) {
         p.fill({[](cairo_t* c) { rrect(c, 0.12, 0.46, 0.76, 0.38, 0.04); },
                 [](cairo_t* c) {
                   cairo_move_to(c, 0.12, 0.46);
                   cairo_curve_to(c, 0.12, 0.2, 0.88, 0.2, 0.88, 0.46);
                   cairo_close_path(c);
                 }},
                f);
         // The bands need no outline since they lie on the chest; the clasp is painted afterwards
         // to cover the horizontal band at the middle.
         p.line([](cairo_t* c) {
           polyline(c, {0.12, 0.5, 0.88, 0.5});
           polyline(c, {0.3, 0.28, 0.3, 0.84});
           polyline(c, {0.7, 0.28, 0.7, 0.84});
         }, a, 0.05, false);
         p.fill({[](cairo_t* c) { rrect(c, 0.43, 0.44, 0.14, 0.16, 0.03); }}, palette("gold-dark"));
       }},
      {"people",
       [](Pen& p, Col f, Col a) {
         // The person behind is drawn first, smaller and paler, so the front figure and its
         // outline overlap it.
         p.fill({[](cairo_t* c) { personPath(c, 0.64, 0.14, 0.62); }}, lighten(a, 0.55));
         p.fill({[](cairo_t* c) { personPath(c, 0.4, 0.22, 0.7); }}, f);
       }},
      {"person", [](Pen& p, Col f, Col) { p.fill({[](cairo_t* c) { personPath(c, 0.5, 0.12, 0.82); }}, f); }},
      {"medal",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { poly(c, {0.22, 0.04, 0.42, 0.04, 0.58, 0.46, 0.42, 0.52}); },
                 [](cairo_t* c) { poly(c, {0.78, 0.04, 0.58, 0.04, 0.42, 0.46, 0.58, 0.52}); }},
                palette("red"));
         // The disc starts at 0.38, above the ribbons' lower ends at 0.52, and so hides them.
         p.fill({[](cairo_t* c) { circle(c, 0.5, 0.66, 0.28); }}, f);
         p.plain([](cairo_t* c) { starPath(c, 0.5, 0.67, 0.16, 0.45); }, darken(f, 0.3));
       }},
      {"scroll",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { rrect(c, 0.2, 0.14, 0.6, 0.72, 0.04); },
                 [](cairo_t* c) { rrect(c, 0.14, 0.1, 0.72, 0.1, 0.05); },
                 [](cairo_t* c) { rrect(c, 0.14, 0.8, 0.72, 0.1, 0.05); }},
                f);
         p.line([](cairo_t* c) { polyline(c, {0.32, 0.5, 0.45, 0.64, 0.7, 0.34}); }, palette("leaf"), 0.09, false);
       }},
      {"letters",
       [](Pen& p, Col f, Col a) {
         p.fill({[](cairo_t* c) { rrect(c, 0.06, 0.44, 0.3, 0.3, 0.06); },
                 [](cairo_t* c) { rrect(c, 0.64, 0.44, 0.3, 0.3, 0.06); },
                 [](cairo_t* c) { rrect(c, 0.3, 0.18, 0.4, 0.4, 0.08); }},
                f);
         // A hook and a short stem form a question mark on the middle tile; its dot is the first
         // circle in the plain part below.
         p.line([](cairo_t* c) {
           cairo_arc(c, 0.5, 0.31, 0.08, M_PI * 1.1, M_PI * 2.35);
           cairo_line_to(c, 0.5, 0.43);
         }, a, 0.055, false);
         p.plain([](cairo_t* c) {
           circle(c, 0.5, 0.5, 0.03);
           circle(c, 0.21, 0.59, 0.05);
           circle(c, 0.79, 0.59, 0.05);
         }, a);
       }},
      {"bird",
       [](Pen& p, Col f, Col a) {
         // Body, head, tail and beak overlap, and passing them to one fill() call merges them into
         // a single outline.
         p.fill({[](cairo_t* c) { ellipse(c, 0.46, 0.58, 0.28, 0.2, -0.25); },
                 [](cairo_t* c) { circle(c, 0.7, 0.36, 0.13); },
                 [](cairo_t* c) { poly(c, {0.2, 0.58, 0.04, 0.5, 0.08, 0.7}); },
                 [](cairo_t* c) { poly(c, {0.8, 0.32, 0.96, 0.38, 0.8, 0.42}); }},
                f);
         p.line([](cairo_t* c) {
           cairo_move_to(c, 0.3, 0.56);
           cairo_curve_to(c, 0.4, 0.66, 0.54, 0.62, 0.58, 0.52);
         }, a, 0.04, false);
         p.plain([](cairo_t* c) { circle(c, 0.73, 0.34, 0.025); }, kInk);
       }},
      {"grid",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { rrect(c, 0.18, 0.18, 0.28, 0.28, 0.06); },
                 [](cairo_t* c) { rrect(c, 0.54, 0.18, 0.28, 0.28, 0.06); },
                 [](cairo_t* c) { rrect(c, 0.18, 0.54, 0.28, 0.28, 0.06); },
                 [](cairo_t* c) { rrect(c, 0.54, 0.54, 0.28, 0.28, 0.06); }},
                f);
       }},
      {"note",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { ellipse(c, 0.3, 0.74, 0.13, 0.09, -0.4); },
                 [](cairo_t* c) { ellipse(c, 0.7, 0.66, 0.13, 0.09, -0.4); },
                 [](cairo_t* c) { poly(c, {0.38, 0.74, 0.38, 0.22, 0.82, 0.12, 0.82, 0.66, 0.78, 0.66, 0.78, 0.26, 0.42, 0.34, 0.42, 0.74}); }},
                f);
       }},
      {"speaker",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { poly(c, {0.12, 0.38, 0.3, 0.38, 0.52, 0.18, 0.52, 0.82, 0.3, 0.62, 0.12, 0.62}); }}, f);
         p.line([](cairo_t* c) {
           cairo_arc(c, 0.52, 0.5, 0.16, -0.8, 0.8);
           // Breaks the path between the two sound waves; otherwise a line would join the end of
           // the first arc to the start of the second.
           cairo_new_sub_path(c);
           cairo_arc(c, 0.52, 0.5, 0.3, -0.8, 0.8);
         }, f, 0.07);
       }},
      {"bell",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { circle(c, 0.5, 0.8, 0.08); },
                 [](cairo_t* c) {
                   cairo_move_to(c, 0.16, 0.74);
                   cairo_curve_to(c, 0.3, 0.6, 0.22, 0.18, 0.5, 0.16);
                   cairo_curve_to(c, 0.78, 0.18, 0.7, 0.6, 0.84, 0.74);
                   cairo_close_path(c);
                 },
                 [](cairo_t* c) { circle(c, 0.5, 0.13, 0.05); }},
                f);
       }},
      {"play_screen",
       [](Pen& p, Col f, Col a) {
         p.fill({[](cairo_t* c) { rrect(c, 0.1, 0.2, 0.8, 0.56, 0.08); }, [](cairo_t* c) { rrect(c, 0.36, 0.76, 0.28, 0.08, 0.03); }},
                f);
         p.plain([](cairo_t* c) { poly(c, {0.42, 0.34, 0.64, 0.48, 0.42, 0.62}); }, a);
       }},
      {"tag",
       [](Pen& p, Col f, Col a) {
         // Turns the tag 45 degrees counter-clockwise, so its pointed end faces the upper left.
         // The text lines drawn later turn with it.
         p.rotateAbout(-M_PI / 4);
         p.fill({[](cairo_t* c) {
                  poly(c, {0.5, 0.08, 0.74, 0.3, 0.74, 0.9, 0.26, 0.9, 0.26, 0.3});
                  // A second contour for the string hole, cut out by the even-odd flag passed to
                  // fill().
                  cairo_new_sub_path(c);
                  cairo_arc_negative(c, 0.5, 0.32, 0.07, 2 * M_PI, 0);
                }},
                f, true);
         p.line([](cairo_t* c) {
           polyline(c, {0.36, 0.5, 0.64, 0.5});
           polyline(c, {0.36, 0.62, 0.64, 0.62});
           polyline(c, {0.36, 0.74, 0.56, 0.74});
         }, a, 0.05, false);
       }},
      {"clipboard",
       [](Pen& p, Col f, Col a) {
         p.fill({[](cairo_t* c) { rrect(c, 0.2, 0.14, 0.6, 0.76, 0.06); }}, f);
         p.fill({[](cairo_t* c) { rrect(c, 0.36, 0.08, 0.28, 0.14, 0.04); }}, lighten(a, 0.4));
         p.line([](cairo_t* c) {
           for (double y : {0.38, 0.52, 0.66}) {
             polyline(c, {0.3, y, 0.36, y + 0.05, 0.42, y - 0.03});
             polyline(c, {0.5, y, 0.7, y});
           }
         }, a, 0.04, false);
       }},
      {"envelope",
       [](Pen& p, Col f, Col a) {
         p.fill({[](cairo_t* c) { rrect(c, 0.1, 0.24, 0.8, 0.54, 0.06); }}, f);
         p.line([](cairo_t* c) { polyline(c, {0.14, 0.3, 0.5, 0.56, 0.86, 0.3}); }, a, 0.05, false);
       }},
      {"bubble",
       [](Pen& p, Col f, Col a) {
         // The tail starts at 0.62, inside the bubble whose lower edge is at 0.7, so the shared
         // outline shows no line between them.
         p.fill({[](cairo_t* c) {
                  rrect(c, 0.1, 0.16, 0.8, 0.54, 0.16);
                },
                [](cairo_t* c) { poly(c, {0.26, 0.62, 0.2, 0.88, 0.46, 0.66}); }},
                f);
         p.plain([](cairo_t* c) {
           circle(c, 0.32, 0.43, 0.055);
           circle(c, 0.5, 0.43, 0.055);
           circle(c, 0.68, 0.43, 0.055);
         }, a);
       }},
      {"share",
       [](Pen& p, Col f, Col) {
         // The links come first and the three dots then cover their ends and the corner.
         p.line([](cairo_t* c) { polyline(c, {0.72, 0.24, 0.3, 0.5, 0.72, 0.76}); }, f, 0.07);
         p.fill({[](cairo_t* c) { circle(c, 0.72, 0.24, 0.13); }, [](cairo_t* c) { circle(c, 0.3, 0.5, 0.13); },
                 [](cairo_t* c) { circle(c, 0.72, 0.76, 0.13); }},
                f);
       }},
      {"cart",
       [](Pen& p, Col f, Col) {
         p.line([](cairo_t* c) { polyline(c, {0.04, 0.12, 0.18, 0.12, 0.3, 0.7, 0.82, 0.7}); }, darken(f, 0.2), 0.07);
         p.fill({[](cairo_t* c) { poly(c, {0.2, 0.22, 0.94, 0.22, 0.84, 0.58, 0.28, 0.58}); }}, f);
         p.line([](cairo_t* c) {
           polyline(c, {0.4, 0.26, 0.44, 0.55});
           polyline(c, {0.58, 0.26, 0.58, 0.55});
           polyline(c, {0.76, 0.26, 0.72, 0.55});
         }, lighten(f, 0.5), 0.04, false);
         // The wheels are filled in the outline colour, so an outline simply makes them larger.
         p.fill({[](cairo_t* c) { circle(c, 0.38, 0.85, 0.09); }, [](cairo_t* c) { circle(c, 0.76, 0.85, 0.09); }},
                kInk);
       }},
      {"heart",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { heartPath(c, 0.5, 0.52, 1.02); }}, f);
         p.plain([](cairo_t* c) { ellipse(c, 0.3, 0.33, 0.09, 0.06, -0.6); }, {1, 1, 1, 0.6});
       }},
      {"heart_card",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { rrect(c, 0.12, 0.06, 0.76, 0.88, 0.1); }}, f);
         // Inset by 0.06 on each side, which leaves a frame of the darker fill around the lighter
         // card.
         p.plain([](cairo_t* c) { rrect(c, 0.18, 0.12, 0.64, 0.76, 0.07); }, lighten(f, 0.35));
         p.fill({[](cairo_t* c) { heartPath(c, 0.5, 0.52, 0.62); }}, palette("red"));
       }},
      {"lock", [](Pen& p, Col f, Col) { lockPath(p, f); }},
      {"star",
       [](Pen& p, Col f, Col) {
         // Centred below the middle because a star reaches further up than down: from 0.54 the top
         // is at 0.08 and the lower points at about 0.91, so the margins are nearly equal.
         p.fill({[](cairo_t* c) { starPath(c, 0.5, 0.54, 0.46, 0.46); }}, f);
         p.plain([](cairo_t* c) { starPath(c, 0.5, 0.54, 0.24, 0.46); }, lighten(f, 0.35));
       }},
      {"chevron_left",
       [](Pen& p, Col f, Col) { p.line([](cairo_t* c) { polyline(c, {0.64, 0.18, 0.32, 0.5, 0.64, 0.82}); }, f, 0.2); }},
      {"chevron_right",
       [](Pen& p, Col f, Col) { p.line([](cairo_t* c) { polyline(c, {0.36, 0.18, 0.68, 0.5, 0.36, 0.82}); }, f, 0.2); }},
      {"cloud_up",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) { circle(c, 0.3, 0.6, 0.2); }, [](cairo_t* c) { circle(c, 0.52, 0.42, 0.27); },
                 [](cairo_t* c) { circle(c, 0.74, 0.6, 0.2); }, [](cairo_t* c) { rrect(c, 0.1, 0.55, 0.84, 0.3, 0.14); }},
                f);
         p.plain([](cairo_t* c) { poly(c, {0.52, 0.3, 0.66, 0.5, 0.57, 0.5, 0.57, 0.74, 0.47, 0.74, 0.47, 0.5, 0.38, 0.5}); },
                 palette("sky"));
       }},
      {"hand",
       [](Pen& p, Col f, Col) {
         // Fingers, thumb and palm are separate overlapping shapes that become one hand only
         // because they share a fill() call.
         p.fill({[](cairo_t* c) { rrect(c, 0.41, 0.03, 0.18, 0.6, 0.09); },
                 [](cairo_t* c) { rrect(c, 0.56, 0.4, 0.16, 0.28, 0.08); },
                 [](cairo_t* c) { rrect(c, 0.68, 0.44, 0.15, 0.26, 0.075); },
                 [](cairo_t* c) { poly(c, {0.42, 0.62, 0.18, 0.44, 0.1, 0.52, 0.3, 0.8}); },
                 [](cairo_t* c) { rrect(c, 0.26, 0.5, 0.58, 0.46, 0.16); }},
                f);
       }},
      {"wand",
       [](Pen& p, Col f, Col) {
         // The stick keeps its own colour whatever fill is asked for, and the star is drawn after
         // it to cover its upper end.
         p.line([](cairo_t* c) { polyline(c, {0.18, 0.84, 0.6, 0.42}); }, palette("plum"), 0.09);
         p.fill({[](cairo_t* c) { starPath(c, 0.68, 0.32, 0.26, 0.45, 0.3); }}, f);
       }},
      {"sparkle",
       [](Pen& p, Col f, Col) {
         p.fill({[](cairo_t* c) {
                  // The four points touch the edges of the box, so any outline extends beyond it.
                  cairo_move_to(c, 0.5, 0.0);
                  cairo_curve_to(c, 0.54, 0.42, 0.58, 0.46, 1.0, 0.5);
                  cairo_curve_to(c, 0.58, 0.54, 0.54, 0.58, 0.5, 1.0);
                  cairo_curve_to(c, 0.46, 0.58, 0.42, 0.54, 0.0, 0.5);
                  cairo_curve_to(c, 0.42, 0.46, 0.46, 0.42, 0.5, 0.0);
                  cairo_close_path(c);
                }},
                f);
       }},
      {"close",
       [](Pen& p, Col f, Col) {
         p.line([](cairo_t* c) {
           polyline(c, {0.3, 0.3, 0.7, 0.7});
           polyline(c, {0.7, 0.3, 0.3, 0.7});
         }, f, 0.14);
       }},
      {"play", [](Pen& p, Col f, Col) { p.fill({[](cairo_t* c) { poly(c, {0.3, 0.16, 0.86, 0.5, 0.3, 0.84}); }}, f); }},
  };
  return table;
}

}  // namespace

// The outline is an absolute width in the caller's units and does not scale with the box, whereas
// the shapes do.
void drawGlyph(cairo_t* cr, const std::string& name, Box b, Col fill, Col accent, double outline) {
  auto it = glyphs().find(name);
  // The check comes before cairo_save, so an unknown name throws without leaving an unmatched save
  // on the context.
  if (it == glyphs().end()) throw std::runtime_error("unknown glyph " + name);
  cairo_save(cr);
  Pen pen(cr, b, outline);
  it->second(pen, fill, accent);
  cairo_restore(cr);
}

}  // namespace assetgen
