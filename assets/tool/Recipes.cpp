/*
 * Draws assets with cairo, one small function per named recipe. drawRecipe finds the function in
 * the recipes table and passes it the canvas as a box at the origin, with the shorter canvas side
 * as the scale s. The functions read their options from the asset's params, shrink the box where
 * outline or shadow need room, and paint from back to front. Lengths are fractions of s or of the
 * box, so one recipe serves each size class. Cairo state is saved around the whole recipe, so a
 * line cap or colour set in one step stays for the next.
 */
#include "assets/tool/Recipes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "assets/tool/Draw.h"

namespace assetgen {

namespace {

using Recipe = void (*)(cairo_t*, const Asset&, Box, double);

// Outline, shadow and gloss are on unless the row sets them to 0. "flat" turns the gloss off even
// when "gloss" is 1.
Style styleOf(const Asset& a) {
  Style s;
  s.outline = a.num("outline", 1) != 0;
  s.shadow = a.num("shadow", 1) != 0;
  s.gloss = a.num("gloss", 1) != 0 && a.num("flat", 0) == 0;
  s.alpha = a.num("alpha", 1);
  return s;
}

// Box colour names of the reward boxes.
Col boxColour(const std::string& name) {
  // Reward boxes name their colours with capitals, and their yellow is the palette's gold; any
  // other name goes to the palette as it is.
  if (name == "Blue") return palette("blue");
  if (name == "Red") return palette("red");
  if (name == "Yellow") return palette("gold");
  return palette(name);
}

// The area a styled shape may use inside the canvas (room for outline and shadow).
Box safe(Box c, double side) {
  // d is the same offset that object() gives its shadow: 2 pixels for a side of 100. Moving the
  // box up and left by half of it leaves the extra room at the lower right, where that shadow
  // falls.
  double m = styleMargin(side);
  double d = std::max(1.0, 0.02 * side);
  return {c.x + m - d * 0.5, c.y + m - d * 0.5, c.w - 2 * m, c.h - 2 * m};
}

// The box and radius are captured by value, so the path can be replayed after the caller's
// variables are gone.
PathFn rr(Box b, double r) {
  return [b, r](cairo_t* cr) { roundRect(cr, b, r); };
}
// The new sub-path drops any current point; otherwise cairo_arc would join it to the circle with a
// straight line.
PathFn discPath(double cx, double cy, double r) {
  return [=](cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  };
}

// The band is placed by height: for a shape 100 high it runs from 8 to 46 and stays 12 away from
// either side.
void glossHighlight(cairo_t* cr, Box b, double r) {
  cairo_save(cr);
  roundRect(cr, {b.x + b.h * 0.12, b.y + b.h * 0.08, b.w - b.h * 0.24, b.h * 0.38}, r * 0.7);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Paints the rim as a full shape, covers its middle with the gradient, then adds shading, header
// and spine inside a clip, and the corner leaves last. The radius is a fraction of the width:
// 0.046 of 400 pixels gives 18.4.
void panel(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  double r = a.num("radius", 0.046) * b.w;
  Col rim = palette(a.param("rim", "leaf"));
  styled(cr, rr(b, r), rim, s);
  double rimW = std::max(2.0, 0.008 * b.w);
  Box in = b.inset(rimW);
  // Taking the rim width off the radius keeps both corners concentric, so the rim is equally thick
  // around the bend.
  double ir = std::max(1.0, r - rimW);
  bool mid = a.param("fill") == "mid";
  Col top = mid ? lighten(palette("mid"), 0.06) : palette("vine");
  Col bottom = mid ? darken(palette("mid"), 0.06) : palette("moss");
  cairo_new_path(cr);
  roundRect(cr, in, ir);
  // The clip and the stroke below reuse this path, so the fill has to keep it; that is what the
  // last argument is for.
  fillVertical(cr, in.y, in.y + in.h, top, bottom, true);
  // Inner shadow along the rim.
  cairo_save(cr);
  // The clip hides the outer half of the next stroke, so of its three rim widths one and a half
  // show, all inside the rim. It stays on until the restore, which also rounds the header's
  // corners.
  cairo_clip_preserve(cr);
  cairo_set_line_width(cr, rimW * 3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
  cairo_stroke(cr);
  double header = a.num("header", 0);
  if (header > 0) {
    cairo_rectangle(cr, in.x, in.y, in.w, in.h * header);
    setCol(cr, withAlpha(darken(palette("moss"), 0.35), 0.8));
    cairo_fill(cr);
  }
  if (a.num("spine", 0) > 0) {
    // The spine starts 4% below the header and stops 4% above the bottom, so it touches neither.
    cairo_move_to(cr, in.cx(), in.y + in.h * (header + 0.04));
    cairo_line_to(cr, in.cx(), in.y + in.h * 0.96);
    cairo_set_line_width(cr, std::max(1.0, 0.004 * in.w));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Leaves on the rim's top corners.
  Col leaf = lighten(rim, 0.15);
  for (int side = -1; side <= 1; side += 2) {
    double x = side < 0 ? b.x + r * 0.9 : b.x + b.w - r * 0.9, y = b.y + r * 0.9;
    for (int k = 0; k < 2; ++k) {
      // Two leaves fan out at each corner: angles -2.2 and -2.75 on the left, -0.95 and -0.4 on
      // the right, which is close to a mirror image.
      double ang = (side < 0 ? -2.2 : -0.95) + (k ? 0.55 * side : 0);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, ang);
      double L = r * 1.1;
      cairo_new_path(cr);
      cairo_move_to(cr, 0, 0);
      cairo_curve_to(cr, L * 0.35, -L * 0.3, L * 0.75, -L * 0.25, L, 0);
      cairo_curve_to(cr, L * 0.75, L * 0.25, L * 0.35, L * 0.3, 0, 0);
      setCol(cr, kInk);
      cairo_set_line_width(cr, outlineWidth(s));
      // The ink stroke is centred on the edge and the fill then covers its inner half, so the
      // outline shows only outside the leaf.
      cairo_stroke_preserve(cr);
      setCol(cr, leaf);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
}

void card(cairo_t* cr, const Asset&, Box c, double s) {
  // The gold stroke spreads half its width beyond b: 1.5% of the height, which the inset holds on
  // a card that is wider than tall.
  Box b = c.inset(std::max(2.0, 0.03 * s));
  double r = 0.25 * b.h;
  cairo_new_path(cr);
  roundRect(cr, b, r);
  // Opaque: a see-through card showed the bars and plates of the screen beneath behind its text.
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
  cairo_fill_preserve(cr);
  setCol(cr, palette("gold"));
  cairo_set_line_width(cr, std::max(2.0, 0.03 * b.h));
  cairo_stroke(cr);
}

void disc(cairo_t* cr, const Asset& a, Box c, double s) {
  Style st = styleOf(a);
  // With neither outline nor shadow nothing is drawn beyond the disc, so it can use the whole
  // canvas.
  Box b = st.outline || st.shadow ? safe(c, s) : c;
  styled(cr, discPath(b.cx(), b.cy(), b.side() / 2), palette(a.param("color", "leaf")), s, st);
  if (a.param("rim") == "white") {
    cairo_new_path(cr);
    cairo_arc(cr, b.cx(), b.cy(), b.side() / 2 - 0.07 * s, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 0.09 * s);
    cairo_stroke(cr);
  }
}

void close(cairo_t* cr, const Asset&, Box c, double s) {
  Box b = safe(c, s);
  styled(cr, discPath(b.cx(), b.cy(), b.side() / 2), palette("red"), s);
  drawGlyph(cr, "close", b, {1, 1, 1, 1}, palette("red"), outlineWidth(s) * 0.5);
}

void pill(cairo_t* cr, const Asset& a, Box c, double s) {
  Style st = styleOf(a);
  Box b = st.outline || st.shadow ? safe(c, s) : c.inset(1);
  // The radius is a fraction of the height; the default of 0.5 makes the ends half circles.
  double r = a.num("radius", 0.5) * b.h;
  Col base = palette(a.param("color", "leaf"));
  // Having a "to" param at all selects the gradient, which runs from a lighter shade of "color" to
  // the "to" colour.
  if (a.params.count("to")) {
    styledGradient(cr, rr(b, r), lighten(base, 0.12), palette(a.param("to")), s, st);
  } else {
    styled(cr, rr(b, r), base, s, st);
  }
  if (st.gloss) glossHighlight(cr, b, r);
}

void iconbtn(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  Col base = palette(a.param("disc", "leaf"));
  bool square = a.num("square", 0) != 0;
  styled(cr, square ? rr(b, b.side() * 0.22) : discPath(b.cx(), b.cy(), b.side() / 2), base, s);
  // Inner ring for depth.
  cairo_new_path(cr);
  if (square) {
    roundRect(cr, b.inset(0.06 * s), b.side() * 0.18);
  } else {
    cairo_arc(cr, b.cx(), b.cy(), b.side() / 2 - 0.06 * s, 0, 2 * M_PI);
  }
  setCol(cr, withAlpha(darken(base, 0.25), 0.5));
  cairo_set_line_width(cr, 0.025 * s);
  cairo_stroke(cr);
  // The glyph takes 64% of the button and is centred: on a side of 100 it starts 18 pixels in.
  double g = b.side() * 0.64;
  drawGlyph(cr, a.param("glyph"), {b.cx() - g / 2, b.cy() - g / 2, g, g}, {1, 1, 1, 1}, darken(base, 0.2),
            outlineWidth(s) * 0.45);
}

// The positions run from the bottom row to the top, in rows of four, three, two and one, so that
// later coins cover the upper parts of the earlier ones. The lowest centres lie at 0.8 with a
// radius of 0.2, which just reaches the bottom of the box.
void coinPile(cairo_t* cr, Box b, double s) {
  double r = b.h * 0.2;
  const double pos[][2] = {{0.22, 0.78}, {0.42, 0.8}, {0.62, 0.8}, {0.8, 0.78}, {0.32, 0.6},
                           {0.52, 0.6},  {0.72, 0.6}, {0.42, 0.42}, {0.62, 0.42}, {0.52, 0.26}};
  for (const auto& p : pos) drawCoin(cr, b.x + p[0] * b.w, b.y + p[1] * b.h, r, outlineWidth(s) * 0.5);
}

void object(cairo_t* cr, const Asset& a, Box c, double s) {
  Style st = styleOf(a);
  Box b = st.outline || st.shadow ? safe(c, s) : c;
  std::string glyph = a.param("glyph");
  // The pile is no glyph, so it branches off before the shadow and fill steps.
  if (glyph == "coinpile") return coinPile(cr, b, s);
  Col fill = palette(a.param("fill", "white"));
  if (st.shadow) {
    double d = std::max(1.0, 0.02 * s);
    // The shadow is drawn opaque into a group and painted once at 25%. Drawing the glyph's parts
    // at 25% directly would make them darker where they overlap.
    cairo_push_group(cr);
    drawGlyph(cr, glyph, {b.x + d, b.y + d, b.w, b.h}, {0, 0, 0, 1}, {0, 0, 0, 1}, st.outline ? outlineWidth(s) * 0.5 : 0);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.25);
  }
  drawGlyph(cr, glyph, b, fill, darken(fill, 0.3), st.outline ? outlineWidth(s) * 0.5 : 0);
}

void ribbon(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  double endW = b.h * 0.9;
  bool notch = a.param("ends") == "notch";
  Col white{1, 1, 1, 1}, grey = hex(0xC8C8C8);
  // Ends behind the band.
  for (int side = 0; side < 2; ++side) {
    double x0 = side ? b.x + b.w - endW : b.x, x1 = side ? b.x + b.w : b.x + endW;
    // outer is the free end and inner the one under the band, so one path serves both sides.
    double outer = side ? x1 : x0, inner = side ? x0 : x1;
    PathFn end = [=](cairo_t* cr2) {
      cairo_new_sub_path(cr2);
      cairo_move_to(cr2, inner, b.y + b.h * 0.22);
      cairo_line_to(cr2, outer, b.y + b.h * 0.22);
      // The notch cuts 35% of the end's width towards the middle, at 0.61 of the height, halfway
      // between the end's top at 0.22 and its bottom at 1.
      if (notch) cairo_line_to(cr2, outer + (side ? -1 : 1) * endW * 0.35, b.y + b.h * 0.61);
      cairo_line_to(cr2, outer, b.y + b.h);
      cairo_line_to(cr2, inner, b.y + b.h);
      cairo_close_path(cr2);
    };
    styled(cr, end, grey, s);
  }
  // The band begins 0.6 endW in, so it covers the inner 0.4 of each end. It is also 20% shorter
  // than the box, which lets the ends hang out below it.
  Box band{b.x + endW * 0.6, b.y, b.w - endW * 1.2, b.h * 0.8};
  if (!notch) {
    // Folded ends: small dark triangles where the band turns under.
    for (int side = 0; side < 2; ++side) {
      // Each triangle spans the 0.4 endW that the band overlaps, from the band's lower edge down
      // to the bottom of the end.
      double x = side ? band.x + band.w : band.x;
      cairo_new_path(cr);
      cairo_move_to(cr, x, band.y + band.h);
      cairo_line_to(cr, x + (side ? -1 : 1) * endW * 0.4, band.y + band.h);
      cairo_line_to(cr, x + (side ? -1 : 1) * endW * 0.4, b.y + b.h);
      cairo_close_path(cr);
      setCol(cr, hex(0x8A8A8A));
      cairo_fill(cr);
    }
  }
  styledGradient(cr, rr(band, band.h * 0.12), white, hex(0xE4E4E4), s);
}

void tag(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  styled(cr, rr(b, b.h * 0.3), palette("red"), s);
  drawText(cr, a.param("text", "NEW"), b.cx(), b.cy(), b.h * 0.62, {1, 1, 1, 1}, kInk, b.h * 0.05);
}

void blocker(cairo_t* cr, const Asset&, Box c, double s) {
  // Bleeds over the sides and the bottom on purpose; only the top edge is rounded.
  double r = 0.04 * c.w, top = 0.02 * c.h;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, c.h);
  cairo_line_to(cr, 0, top + r);
  // Each quarter arc turns from one straight edge into the next, and cairo_arc adds the line
  // across the top by itself. The x values start at 0 because drawRecipe puts the canvas at the
  // origin.
  cairo_arc(cr, r, top + r, r, M_PI, 1.5 * M_PI);
  cairo_arc(cr, c.w - r, top + r, r, 1.5 * M_PI, 2 * M_PI);
  cairo_line_to(cr, c.w, c.h);
  cairo_close_path(cr);
  fillVertical(cr, top, c.h, {1, 1, 1, 1}, {0.86, 0.86, 0.86, 1});
  (void)s;
}

void board(cairo_t* cr, const Asset& a, Box c, double s) {
  bool black = a.param("style") == "black";
  Box b = c.inset(std::max(1.0, 0.01 * s));
  Col base = black ? palette("charcoal") : palette("cream");
  // Without outline and shadow the board needs no safe() margin, so a 1% inset is enough.
  Style st;
  st.shadow = false;
  st.outline = false;
  styled(cr, discPath(b.cx(), b.cy(), b.side() / 2), base, s, st);
  // Two thin rings, one just inside the rim and one at about 80% of the radius; they are
  // translucent, so the board's colour shows through.
  for (double f : {0.985, 0.8}) {
    cairo_new_path(cr);
    cairo_arc(cr, b.cx(), b.cy(), b.side() / 2 * f - 0.01 * s, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.008 * s);
    setCol(cr, black ? Col{1, 1, 1, 0.14} : Col{0.45, 0.35, 0.2, 0.22});
    cairo_stroke(cr);
  }
}

void lettertile(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  double r = b.side() / 2;
  Style st;
  st.outline = false;
  styledGradient(cr, discPath(b.cx(), b.cy(), r), {1, 1, 1, 1}, hex(0xD9D9D9), s, st);
  // Bevel: bright upper rim, darker lower rim.
  cairo_new_path(cr);
  cairo_arc(cr, b.cx(), b.cy(), r * 0.9, 0, 2 * M_PI);
  // One stroke with a vertical gradient makes the bevel: nearly white at the top of the circle,
  // grey at the bottom.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.6, 0.6, 0.6);
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, r * 0.07);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  if (a.num("ring", 0) != 0) {
    cairo_arc(cr, b.cx(), b.cy(), r * 0.72, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 0.8);
    cairo_set_line_width(cr, r * 0.04);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  // The rim line comes last so that it lies over the bevel and the optional ring.
  cairo_arc(cr, b.cx(), b.cy(), r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.35, 0.35, 0.35, 0.9);
  cairo_set_line_width(cr, std::max(1.0, r * 0.035));
  cairo_stroke(cr);
}

void cell(cairo_t* cr, const Asset& a, Box c, double s) {
  std::string style = a.param("style");
  // A blank cell is still an asset: it leaves its canvas as it was.
  if (style == "blank") return;
  // Insets, lines and radii here follow the width rather than s.
  double w = c.w;
  Box b = c.inset(std::max(1.0, 0.03 * w));
  double r = 0.18 * w;
  if (style == "black") {
    cairo_new_path(cr);
    roundRect(cr, b, r);
    setCol(cr, palette("charcoal"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.05 * w);
    setCol(cr, hex(0xC9CDD4));
    cairo_stroke(cr);
    return;
  }
  cairo_new_path(cr);
  roundRect(cr, b, r);
  // The path must survive this fill, since the grey border below strokes it.
  fillVertical(cr, b.y, b.y + b.h, {1, 1, 1, 1}, {0.9, 0.9, 0.9, 1}, true);
  cairo_set_line_width(cr, std::max(1.0, 0.03 * w));
  setCol(cr, hex(0xA6A6A6));
  cairo_stroke(cr);
  // Bevel highlight along the top.
  cairo_new_path(cr);
  roundRect(cr, b.inset(0.08 * w), r * 0.7);
  cairo_set_line_width(cr, std::max(1.0, 0.03 * w));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_stroke(cr);
  (void)s;
}

// The leaf grows from x, y along ang, where negative angles turn upwards because y points down.
// The ink stroke is twice ow wide and half covered by the fill, so ow remains visible around the
// leaf; the vein goes on top.
void vineLeaf(cairo_t* cr, double x, double y, double L, double ang, double ow) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, ang);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, L * 0.3, -L * 0.42, L * 0.8, -L * 0.3, L, 0);
  cairo_curve_to(cr, L * 0.8, L * 0.3, L * 0.3, L * 0.42, 0, 0);
  setCol(cr, kInk);
  cairo_set_line_width(cr, ow * 2);
  cairo_stroke_preserve(cr);
  setCol(cr, palette("leaf"));
  cairo_fill(cr);
  cairo_move_to(cr, L * 0.08, 0);
  cairo_line_to(cr, L * 0.85, 0);
  setCol(cr, palette("vine"));
  cairo_set_line_width(cr, ow);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void logo(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = c;
  if (a.num("small", 0) != 0) b = {c.x, c.y + c.h * 0.25, c.w, c.h * 0.75};  // the code centres it lower
  const std::string word = "LEXAVINE";
  double em = b.h * 0.62;
  double tw = textWidth(cr, word, em);
  // Text width grows with the font size, so one scaling step is enough: a word 450 wide on a 400
  // wide canvas may take 360, and em shrinks to 0.8 of its value. The outline width is taken from
  // em afterwards, so that it fits the final size.
  if (tw > b.w * 0.9) em *= b.w * 0.9 / tw;
  double ow = std::max(1.5, em * 0.075);
  // Vine curling through the wordmark, behind the letters.
  double y0 = b.y + b.h * 0.5;
  cairo_new_path(cr);
  cairo_move_to(cr, b.x + b.w * 0.05, y0 + b.h * 0.25);
  cairo_curve_to(cr, b.x + b.w * 0.3, y0 - b.h * 0.45, b.x + b.w * 0.6, y0 + b.h * 0.5, b.x + b.w * 0.95,
                 y0 - b.h * 0.25);
  setCol(cr, kInk);
  // The vine is stroked twice on one path. The ink is wider by 2 ow, so that ow of it stays
  // visible on either side of the green.
  cairo_set_line_width(cr, b.h * 0.07 + 2 * ow);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  setCol(cr, palette("vine"));
  cairo_set_line_width(cr, b.h * 0.07);
  cairo_stroke(cr);
  double L = b.h * 0.36;
  vineLeaf(cr, b.x + b.w * 0.1, y0 + b.h * 0.12, L, -2.0, ow * 0.5);
  vineLeaf(cr, b.x + b.w * 0.5, y0 + b.h * 0.06, L, 1.2, ow * 0.5);
  vineLeaf(cr, b.x + b.w * 0.9, y0 - b.h * 0.18, L, -1.0, ow * 0.5);
  double cy = b.y + b.h * 0.5;
  // Shadow, then gold letters with an ink outline.
  drawText(cr, word, b.cx() + ow * 0.8, cy + ow * 0.8, em, {0, 0, 0, 0.3}, {0, 0, 0, 0.3}, ow);
  drawText(cr, word, b.cx(), cy, em, palette("gold"), kInk, ow);
  // Embolden the thin display face with a gold stroke inside the outline, then a top light.
  drawText(cr, word, b.cx(), cy, em, palette("gold"), palette("gold"), ow * 0.35);
  cairo_save(cr);
  // The clip spans the letters from 0.5 em to 0.18 em above the centre line, so the pale copy
  // lights just their upper part.
  cairo_rectangle(cr, b.x, cy - em * 0.5, b.w, em * 0.32);
  cairo_clip(cr);
  drawText(cr, word, b.cx(), cy, em, {1, 0.93, 0.7, 0.55}, kInk, 0);
  cairo_restore(cr);
  (void)s;
}

void dial(cairo_t* cr, const Asset&, Box c, double s) {
  Box b = safe(c, s);
  double r = b.side() / 2;
  styled(cr, discPath(b.cx(), b.cy(), r), hex(0x24302B), s);
  double ringR = r * 0.8, ringW = r * 0.16;
  // Butt caps end each arc exactly at its angle; round or square ones would grow into the gaps
  // between the segments.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (int i = 0; i < 8; ++i) {
    // Each of the eight segments gives up 0.1 radian at both ends, which leaves gaps of 0.2 at the
    // multiples of 45 degrees.
    double a0 = i * M_PI / 4 + 0.1, a1 = (i + 1) * M_PI / 4 - 0.1;
    cairo_new_path(cr);
    cairo_arc(cr, b.cx(), b.cy(), ringR, a0, a1);
    setCol(cr, kInk);
    // The ink arc is wider than the gold one drawn over it, so half an outline shows along its
    // inner and outer edges.
    cairo_set_line_width(cr, ringW + outlineWidth(s));
    cairo_stroke(cr);
    cairo_arc(cr, b.cx(), b.cy(), ringR, a0, a1);
    setCol(cr, palette("gold"));
    cairo_set_line_width(cr, ringW);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 48; ++i) {
    double ang = i * M_PI / 24;
    // Ticks stand 7.5 degrees apart. Every sixth is longer, which puts the eight long ones at the
    // gaps of the ring; all end at 0.68 r, inside the ring's inner edge at 0.72 r.
    double r0 = r * (i % 6 == 0 ? 0.56 : 0.62), r1 = r * 0.68;
    cairo_move_to(cr, b.cx() + r0 * std::cos(ang), b.cy() + r0 * std::sin(ang));
    cairo_line_to(cr, b.cx() + r1 * std::cos(ang), b.cy() + r1 * std::sin(ang));
  }
  setCol(cr, withAlpha(palette("cream"), 0.7));
  cairo_set_line_width(cr, r * 0.02);
  cairo_stroke(cr);
}

void barTrack(cairo_t* cr, const Asset&, Box c, double s) {
  // A track 100 high leaves a box of 88 and a border of 8.8; the 4.4 of it that lies outside the
  // box fits into the inset of 6.
  Box b = c.inset(std::max(1.0, 0.06 * c.h));
  cairo_new_path(cr);
  roundRect(cr, b, b.h / 2);
  setCol(cr, withAlpha(hex(0x1A2420), 0.9));
  cairo_fill_preserve(cr);
  setCol(cr, palette("gold-dark"));
  cairo_set_line_width(cr, std::max(1.5, 0.1 * b.h));
  cairo_stroke(cr);
  (void)s;
}

void barFill(cairo_t* cr, const Asset&, Box c, double s) {
  Box b = c.inset(1);
  cairo_new_path(cr);
  roundRect(cr, b, b.h / 2);
  // This fill does not ask to keep the path, and the highlight below counts on starting with an
  // empty one.
  fillVertical(cr, b.y, b.y + b.h, {1, 1, 1, 1}, {0.8, 0.8, 0.8, 1});
  roundRect(cr, {b.x + b.h * 0.3, b.y + b.h * 0.15, b.w - b.h * 0.6, b.h * 0.25}, b.h * 0.12);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
  (void)s;
}

// Body of a gift box in a box colour, with a vertical ribbon band.
void boxBody(cairo_t* cr, Box body, Col col, double s) {
  styled(cr, rr(body, 0.06 * body.w), col, s);
  // The ribbon is 18% of the body's width, so it begins 9% left of the centre.
  Box band{body.cx() - body.w * 0.09, body.y, body.w * 0.18, body.h};
  cairo_new_path(cr);
  cairo_rectangle(cr, band.x, band.y, band.w, band.h);
  setCol(cr, palette("gold"));
  cairo_fill_preserve(cr);
  setCol(cr, kInk);
  cairo_set_line_width(cr, outlineWidth(s) * 0.6);
  cairo_stroke(cr);
}

void boxLidAndBow(cairo_t* cr, Box lid, Col col, double s, bool bow) {
  // The bow comes before the lid, which then covers the place where the two loops meet.
  if (bow) {
    for (int side = -1; side <= 1; side += 2) {
      PathFn loop = [=](cairo_t* c2) {
        cairo_new_sub_path(c2);
        cairo_move_to(c2, lid.cx(), lid.y + lid.h * 0.1);
        // side mirrors the loop. It leaves from the middle of the lid, is pulled 1.3 lid heights
        // above it, and returns to the same point.
        cairo_curve_to(c2, lid.cx() + side * lid.w * 0.35, lid.y - lid.h * 1.3, lid.cx() + side * lid.w * 0.4,
                       lid.y + lid.h * 0.2, lid.cx(), lid.y + lid.h * 0.1);
        cairo_close_path(c2);
      };
      styled(cr, loop, palette("gold"), s);
    }
  }
  styled(cr, rr(lid, 0.1 * lid.h), lighten(col, 0.08), s);
  cairo_new_path(cr);
  cairo_rectangle(cr, lid.cx() - lid.w * 0.085, lid.y, lid.w * 0.17, lid.h);
  setCol(cr, palette("gold"));
  cairo_fill_preserve(cr);
  setCol(cr, kInk);
  cairo_set_line_width(cr, outlineWidth(s) * 0.6);
  cairo_stroke(cr);
}

void boxFull(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  Col col = boxColour(a.param("color", "Blue"));
  boxBody(cr, {b.x + b.w * 0.1, b.y + b.h * 0.45, b.w * 0.8, b.h * 0.55}, col, s);
  // The lid ends at 0.5 while the body starts at 0.45, so it overlaps the body and has to be drawn
  // second. The bow's highest control point is 0.3 - 1.3 * 0.2 = 0.04 of the height, which keeps
  // the loops inside the box.
  boxLidAndBow(cr, {b.x + b.w * 0.04, b.y + b.h * 0.3, b.w * 0.92, b.h * 0.2}, col, s, true);
}

void boxBottom(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  Col col = boxColour(a.param("color", "Blue"));
  boxBody(cr, {b.x, b.y, b.w, b.h}, col, s);
  // Open top: the dark inside of the box behind the front wall's rim.
  cairo_new_path(cr);
  // Drawn over the body, so the dark opening also hides the upper end of the ribbon and leaves a
  // narrow rim in the box's colour.
  roundRect(cr, {b.x + b.w * 0.05, b.y + b.h * 0.05, b.w * 0.9, b.h * 0.2}, b.h * 0.05);
  setCol(cr, darken(col, 0.6));
  cairo_fill(cr);
}

void boxLid(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  // The lid takes the lower 60% to leave room for the bow. Its control points lie above the box,
  // at -0.38 of the height, but the curve itself rises only to about 0.1.
  boxLidAndBow(cr, {b.x, b.y + b.h * 0.4, b.w, b.h * 0.6}, boxColour(a.param("color", "Blue")), s, true);
}

void gift(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  Col col = palette(a.param("color", "gold"));
  boxBody(cr, {b.x + b.w * 0.1, b.y + b.h * 0.5, b.w * 0.8, b.h * 0.5}, col, s);
  boxLidAndBow(cr, {b.x + b.w * 0.04, b.y + b.h * 0.36, b.w * 0.92, b.h * 0.17}, col, s, false);
  // Flower on the lid: five petals around a gold heart.
  double fx = b.cx(), fy = b.y + b.h * 0.22, pr = b.w * 0.11;
  Col petal = lighten(col, 0.55);
  for (int i = 0; i < 5; ++i) {
    // Starts straight up and goes round in steps of 72 degrees. The petals sit 1.05 radii out, so
    // neighbours overlap, and the heart drawn last covers where they meet.
    double ang = -M_PI / 2 + i * 2 * M_PI / 5;
    styled(cr, discPath(fx + pr * 1.05 * std::cos(ang), fy + pr * 1.05 * std::sin(ang), pr), petal, s);
  }
  styled(cr, discPath(fx, fy, pr * 0.75), palette("gold"), s);
  cairo_new_path(cr);
  cairo_move_to(cr, fx, fy + pr * 1.8);
  cairo_line_to(cr, fx, b.y + b.h * 0.36);
  setCol(cr, palette("vine"));
  cairo_set_line_width(cr, b.w * 0.03);
  cairo_stroke(cr);
}

void coin(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  double r = b.side() / 2;
  // The coin shrinks by 14% to make room for the sparkle in the upper right corner.
  if (a.num("sparkle", 0) != 0) r *= 0.86;
  drawCoin(cr, b.cx(), b.cy(), r, outlineWidth(s) * 0.5);
  if (a.num("sparkle", 0) != 0) {
    double g = b.side() * 0.32;
    drawGlyph(cr, "sparkle", {b.x + b.w - g, b.y, g, g}, {1, 1, 1, 1}, {1, 1, 1, 1}, 0);
  }
}

void shine(cairo_t* cr, const Asset&, Box c, double) {
  double cx = c.cx(), cy = c.cy(), r = c.side() / 2;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  Col g = palette("gold");
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.45, g.r, g.g, g.b, 0.5);
  cairo_pattern_add_color_stop_rgba(p, 1, g.r, g.g, g.b, 0);
  const int rays = 12;
  cairo_new_path(cr);
  for (int i = 0; i < rays; ++i) {
    // Twelve rays start 30 degrees apart and are 15 wide, so ray and gap are equal.
    double a0 = i * 2 * M_PI / rays, a1 = a0 + M_PI / rays;
    // Starting at the centre makes cairo_arc add the straight side, and closing the path adds the
    // other: together a wedge.
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_close_path(cr);
  }
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // A second fill with the same gradient joins the rays in a core and makes the middle denser.
  cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A rounded frame with a transparent centre.
void frame(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = safe(c, s);
  bool wood = a.param("style") == "wood";
  double bw = b.side() * (wood ? 0.07 : 0.06);
  double r = b.side() * 0.12;
  // The hole comes from winding: the inner contour is built with cairo_arc_negative, against the
  // sense of a normal arc. Under cairo's default fill rule a contour running the same way as the
  // outer one would fill the centre too.
  PathFn ring = [=](cairo_t* c2) {
    roundRect(c2, b, r);
    cairo_new_sub_path(c2);
    Box in = b.inset(bw);
    double ir = std::max(1.0, r - bw);
    cairo_move_to(c2, in.x + ir, in.y);
    cairo_arc_negative(c2, in.x + ir, in.y + ir, ir, 1.5 * M_PI, M_PI);
    cairo_arc_negative(c2, in.x + ir, in.y + in.h - ir, ir, M_PI, 0.5 * M_PI);
    cairo_arc_negative(c2, in.x + in.w - ir, in.y + in.h - ir, ir, 0.5 * M_PI, 0);
    cairo_arc_negative(c2, in.x + in.w - ir, in.y + ir, ir, 0, -0.5 * M_PI);
    cairo_close_path(c2);
  };
  if (wood) {
    styledGradient(cr, ring, palette("gold"), palette("wood"), s);
  } else {
    Style st;
    st.shadow = false;
    styledGradient(cr, ring, {1, 1, 1, 1}, hex(0xD0D0D0), s, st);
  }
  // Inner edge line.
  cairo_new_path(cr);
  // Repeats the hole's outline with the same inset and radius, so that the line lies exactly on
  // the inner edge.
  roundRect(cr, b.inset(bw), std::max(1.0, r - bw));
  setCol(cr, wood ? palette("gold-dark") : hex(0x9A9A9A));
  cairo_set_line_width(cr, outlineWidth(s) * 0.6);
  cairo_stroke(cr);
}

void ringframe(cairo_t* cr, const Asset&, Box c, double s) {
  Box b = safe(c, s);
  double r = b.side() / 2, w = r * 0.14;
  cairo_new_path(cr);
  // The stroke is centred half its width inside r, so the light ring ends exactly at r; the wider
  // ink ring shows half an outline on both sides of it.
  cairo_arc(cr, b.cx(), b.cy(), r - w / 2, 0, 2 * M_PI);
  setCol(cr, kInk);
  cairo_set_line_width(cr, w + outlineWidth(s));
  cairo_stroke(cr);
  cairo_arc(cr, b.cx(), b.cy(), r - w / 2, 0, 2 * M_PI);
  setCol(cr, hex(0xF2F2F2));
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

void rpanel(cairo_t* cr, const Asset& a, Box c, double s) {
  Box b = c.inset(std::max(1.0, 0.01 * s));
  cairo_new_path(cr);
  roundRect(cr, b, a.num("radius", 0.1) * b.side());
  fillVertical(cr, b.y, b.y + b.h, {1, 1, 1, 1}, {0.88, 0.88, 0.88, 1});
}

void switchPart(cairo_t* cr, const Asset& a, Box c, double s) {
  // "thumb" and "bg" have their own shapes; of the rest, "on" gives the leaf-coloured track and
  // any other value the grey one.
  std::string part = a.param("part");
  if (part == "thumb") {
    Box b = c.inset(std::max(1.0, 0.06 * s));
    cairo_new_path(cr);
    // The thumb's shadow is a plain disc moved right and down, since the style used for the thumb
    // itself has the shadow off.
    cairo_arc(cr, b.cx() + 0.02 * s, b.cy() + 0.03 * s, b.side() / 2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    Style st;
    st.shadow = false;
    st.outline = false;
    styledGradient(cr, discPath(b.cx(), b.cy(), b.side() / 2 - 0.02 * s), {1, 1, 1, 1}, hex(0xE2E2E2), s, st);
    return;
  }
  Box b = c.inset(1);
  if (part == "bg") {
    cairo_new_path(cr);
    roundRect(cr, b, b.h / 2);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return;
  }
  Style st;
  st.shadow = false;
  styled(cr, rr(b.inset(outlineWidth(s) * 0.5), b.h / 2), part == "on" ? palette("leaf") : palette("grey"), s, st);
}

void feather(cairo_t* cr, const Asset& a, Box c, double) {
  static const char* colours[] = {"red", "coral", "gold", "leaf", "sky", "plum", "berry", "cream", "vine"};
  // The number is cut to an integer and held within 1 to 9, the size of the list: 0 picks the
  // first colour and 12 the last.
  int n = std::clamp(static_cast<int>(a.num("color", 1)), 1, 9);
  Col col = palette(colours[n - 1]);
  cairo_save(cr);
  cairo_translate(cr, c.cx(), c.cy());
  // The feather is built upright around the origin, and this turn points its upper tip to the
  // upper left.
  cairo_rotate(cr, -M_PI / 4);
  double L = c.side() * 0.46;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -L);
  cairo_curve_to(cr, L * 0.55, -L * 0.5, L * 0.5, L * 0.5, 0, L);
  cairo_curve_to(cr, -L * 0.5, L * 0.5, -L * 0.55, -L * 0.5, 0, -L);
  // The gradient is centred on the feather and set in the same turned coordinates, so both tips at
  // distance L fade to 20%.
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, L);
  cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.8, col.r, col.g, col.b, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0.2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_move_to(cr, 0, -L * 0.9);
  cairo_line_to(cr, 0, L);
  setCol(cr, withAlpha(lighten(col, 0.6), 0.8));
  cairo_set_line_width(cr, c.side() * 0.03);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Paints the whole canvas. A radial pattern continues its last stop outwards, and that stop is
// transparent, so the corners stay empty. With inner 0.3 and alphaMid 0.6, alpha falls from 1 to
// 0.8 at 0.15 of the radius and to 0.6 at 0.3.
void radialSoft(cairo_t* cr, Box c, double inner, double alphaMid) {
  double r = c.side() / 2;
  cairo_pattern_t* p = cairo_pattern_create_radial(c.cx(), c.cy(), 0, c.cx(), c.cy(), r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, inner, 1, 1, 1, alphaMid);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void ptex(cairo_t* cr, const Asset& a, Box c, double) {
  std::string shape = a.param("shape");
  double r = c.side() / 2;
  Col white{1, 1, 1, 1};
  if (shape == "spark") return radialSoft(cr, c, 0.3, 0.6);
  if (shape == "glow") return radialSoft(cr, c, 0.4, 0.3);
  if (shape == "smoke") {
    // Seeding with the asset's name ties the puffs to the asset. The order of the draws matters:
    // another range() call in between would move the puffs after it.
    Rng rng(a.name);
    for (int i = 0; i < 6; ++i) {
      double x = c.cx() + rng.range(-0.2, 0.2) * c.w, y = c.cy() + rng.range(-0.2, 0.2) * c.h;
      // On a square canvas a puff's radius is 0.3 of the side and its centre at most 0.2 off the
      // middle, so it just reaches the edge. Two puffs at full strength add up to 1 - 0.65 * 0.65,
      // about 0.58 alpha.
      cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r * 0.6);
      cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.85, 0.85, 0.35);
      cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.85, 0.85, 0);
      cairo_set_source(cr, p);
      cairo_paint(cr);
      cairo_pattern_destroy(p);
    }
    return;
  }
  if (shape == "star") {
    radialSoft(cr, c, 0.2, 0.15);
    starPath(cr, c.cx(), c.cy(), r * 0.9, 0.42);
    setCol(cr, white);
    cairo_fill(cr);
    return;
  }
  if (shape == "ring") {
    cairo_arc(cr, c.cx(), c.cy(), r * 0.8, 0, 2 * M_PI);
    setCol(cr, white);
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke(cr);
    return;
  }
  if (shape == "petal") {
    cairo_save(cr);
    cairo_translate(cr, c.cx(), c.cy());
    // The unit circle becomes an ellipse through the scale. cairo_restore undoes the scale but
    // keeps the path, so the fill still finds it.
    cairo_scale(cr, r * 0.6, r * 0.95);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    return;
  }
  if (shape == "snow") {
    radialSoft(cr, c, 0.5, 0.8);
    return;
  }
  if (shape == "drop") {
    // Transparent at the top and 90% white at the bottom, which gives the drop a fading tail.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.9);
    roundRect(cr, {c.w * 0.3, 0, c.w * 0.4, c.h}, c.w * 0.2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return;
  }
  if (shape == "bubble") {
    cairo_arc(cr, c.cx(), c.cy(), r * 0.88, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    // The same circle serves the faint body and then the bright rim.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    cairo_arc(cr, c.cx() - r * 0.35, c.cy() - r * 0.35, r * 0.15, 0, 2 * M_PI);
    setCol(cr, white);
    cairo_fill(cr);
    return;
  }
  if (shape == "heart") {
    drawGlyph(cr, "heart", c.inset(r * 0.06), white, white, 0);
    return;
  }
  if (shape == "confetti") {
    roundRect(cr, c.inset(1), c.h * 0.2);
    setCol(cr, white);
    cairo_fill(cr);
    return;
  }
  throw std::runtime_error("unknown particle texture shape " + shape);
}

// These four adapt the table's signature to functions that take whole pixels. The casts lose
// nothing, because drawRecipe made the box from integers.
void sceneRecipe(cairo_t* cr, const Asset& a, Box c, double) { drawScene(cr, a, int(c.w), int(c.h)); }
void badgeRecipe(cairo_t* cr, const Asset& a, Box c, double) { drawBadge(cr, a, int(c.w), int(c.h)); }
void promoRecipe(cairo_t* cr, const Asset& a, Box c, double) { drawPromo(cr, a, int(c.w), int(c.h)); }
void heartsRecipe(cairo_t* cr, const Asset& a, Box c, double) { drawHearts(cr, a, int(c.w), int(c.h)); }

// The keys are the recipe names the manifest uses. The table is built on the first call and shared
// afterwards.
const std::map<std::string, Recipe>& recipes() {
  static const std::map<std::string, Recipe> table = {
      {"panel", panel},        {"card", card},         {"disc", disc},
      {"close", close},        {"pill", pill},         {"iconbtn", iconbtn},
      {"object", object},      {"ribbon", ribbon},     {"tag", tag},
      {"blocker", blocker},    {"board", board},       {"lettertile", lettertile},
      {"cell", cell},          {"logo", logo},         {"dial", dial},
      {"bar_track", barTrack}, {"bar_fill", barFill},  {"box_full", boxFull},
      {"box_bottom", boxBottom}, {"box_lid", boxLid},  {"gift", gift},
      {"coin", coin},          {"shine", shine},       {"frame", frame},
      {"ringframe", ringframe}, {"rpanel", rpanel},    {"switch", switchPart},
      {"feather", feather},    {"ptex", ptex},         {"scene", sceneRecipe},
      {"badge", badgeRecipe},  {"promo", promoRecipe}, {"hearts", heartsRecipe},
  };
  return table;
}

}  // namespace

void drawRecipe(cairo_t* cr, const Asset& a, int w, int h) {
  auto it = recipes().find(a.recipe);
  // An unknown recipe stops here, before the context is touched.
  if (it == recipes().end()) throw std::runtime_error("unknown recipe '" + a.recipe + "' for " + a.name);
  cairo_save(cr);
  // A canvas of 300x100 gives s = 100, so outlines follow the shorter side and do not grow on wide
  // pictures.
  it->second(cr, a, Box{0, 0, double(w), double(h)}, std::min(w, h));
  cairo_restore(cr);
}

}  // namespace assetgen
