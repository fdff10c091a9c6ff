// Procedural place scenes, badge medallions, the promotion picture and the hearts illustration.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "assets/tool/Creatures.h"
#include "assets/tool/Draw.h"
#include "assets/tool/Pictures.h"
#include "assets/tool/Recipes.h"

namespace assetgen {

namespace {

// Paints whole pictures with cairo: landscape scenes, round badges, a title picture and a row of
// hearts. A scene starts from a hashed key that seeds one random stream; place kind, season and
// time of day then choose colours and shapes, and paintScene works from the sky to the nearest
// plants, so later steps cover earlier ones. Its helpers draw from that same stream, so adding,
// removing or reordering a draw changes what follows it. Badges put one of three emblems on a
// common medallion, and the title picture uses the scene painter for its backdrop.
enum class Place { City, Mountain, River, Lake, Island, Park, Falls, Canyon, Desert, Sea };
// Must match both the enum and the name table, because placeOf casts an index below this count
// straight to Place. A name left out would leave a null pointer in the table, which placeOf would
// then compare with a string.
constexpr int kPlaceKinds = 10;
enum class Season { None, Snow, Blossom, Spring, Summer, Autumn, Rain };
// Day must stay first: drawScene casts 0 to it and 1 to 3 to the other values, so the order here
// decides how often it comes up.
enum class Daytime { Day, Dawn, Dusk, Night };

// Reads comma-separated seed:season pairs and returns the season of the first pair with this seed
// and a known name. With "1:snow,3:rain", seed 3 gives Rain and seed 2 gives None.
Season seasonOf(const Asset& a, int seed) {
  std::istringstream in(a.param("seasons"));
  std::string item;
  while (std::getline(in, item, ',')) {
    size_t colon = item.find(':');
    // A piece without a colon is skipped before its number is read. If the text before the colon
    // does not begin with a number, std::stoi throws and the exception leaves this method.
    if (colon == std::string::npos || std::stoi(item.substr(0, colon)) != seed) continue;
    std::string s = item.substr(colon + 1);
    if (s == "snow") return Season::Snow;
    if (s == "blossom") return Season::Blossom;
    if (s == "spring") return Season::Spring;
    if (s == "summer") return Season::Summer;
    if (s == "autumn") return Season::Autumn;
    if (s == "rain") return Season::Rain;
  }
  return Season::None;
}

// The colours are filled by position in lookOf, so their order here must match the brace lists
// there.
struct Look {
  Col skyTop, skyBottom, sun, land, water, tree;
  bool moon = false;
};

// The time of day sets the full palette and the season then overrides parts of it, so the two
// switches cannot be swapped. A rainy night keeps its moon and dark water but gets a grey sky.
Look lookOf(Daytime t, Season s, Rng& rng) {
  Look l;
  switch (t) {
    case Daytime::Day:
      l = {hex(0x4AA3DF), hex(0xCDEBF5), hex(0xFFF3C4), hex(0x6BBF59), hex(0x3D8FC4), hex(0x2E7D4F)};
      break;
    case Daytime::Dawn:
      l = {hex(0x7E8BD0), hex(0xFFD3B0), hex(0xFFE9A8), hex(0x7FAF6A), hex(0x8C9CCB), hex(0x3C6B4F)};
      break;
    case Daytime::Dusk:
      l = {hex(0x5B2A6E), hex(0xF0904A), hex(0xFFD27A), hex(0x6E5A6A), hex(0x9A5A7A), hex(0x3A2E45)};
      break;
    case Daytime::Night:
      l = {hex(0x141D3D), hex(0x3D4F80), hex(0xF4F1DE), hex(0x2C4A4A), hex(0x2A3F6A), hex(0x16282A)};
      // Set after the brace assignment, which replaces the whole struct and puts this flag back to
      // false.
      l.moon = true;
      break;
  }
  switch (s) {
    case Season::Snow:
      l.land = hex(0xE8F0F6);
      l.tree = hex(0x3F5F66);
      l.skyBottom = mix(l.skyBottom, hex(0xE6EEF5), 0.6);
      break;
    case Season::Blossom:
      l.tree = hex(0xE58FB0);
      l.land = hex(0x93C97A);
      break;
    case Season::Spring:
      l.land = hex(0x8ED16A);
      l.tree = hex(0x4FA84A);
      break;
    case Season::Summer:
      l.land = hex(0x7CC24F);
      l.skyTop = hex(0x2F8FE0);
      break;
    case Season::Autumn:
      l.land = hex(0xC9A24A);
      l.tree = hex(0xD2692E);
      break;
    case Season::Rain:
      l.skyTop = hex(0x59636E);
      l.skyBottom = hex(0xA9B3BC);
      l.land = hex(0x5E8A5A);
      l.sun = hex(0xD8DDE2);
      break;
    case Season::None:
      // This branch takes a random draw and the other seasons take none, so the same seed
      // continues differently with and without a season.
      l.land = mix(l.land, hex(rng.pick(2) ? 0x9CCB6A : 0x5FAE7A), 0.3);
      break;
  }
  return l;
}

// A ridge line across the width: sum of sines, plus sharp peaks for mountains.
std::vector<double> ridge(int n, double base, double amp, bool jagged, Rng& rng) {
  // n intervals need n + 1 points to reach both edges. n must be above zero, since x divides by
  // it.
  std::vector<double> y(static_cast<size_t>(n + 1));
  double p1 = rng.range(0, 6.28), p2 = rng.range(0, 6.28), p3 = rng.range(0, 6.28);
  double f1 = rng.range(1.0, 2.2), f2 = rng.range(2.5, 4.5), f3 = rng.range(6, 10);
  for (int i = 0; i <= n; ++i) {
    double x = double(i) / n;
    // The weights add up to 1, so v stays within -1 to 1 and the line within amp of base. Canvas y
    // grows downwards, so a positive v lifts the line.
    double v = 0.55 * std::sin(x * f1 * 6.28 + p1) + 0.3 * std::sin(x * f2 * 6.28 + p2) + 0.15 * std::sin(x * f3 * 6.28 + p3);
    // Folding the sine with fabs turns its zero crossings into sharp peaks. v now runs from about
    // -0.8 to 1.2, so a summit can stand 1.2 amp above base.
    if (jagged) v = 1.0 - 2.0 * std::fabs(std::sin(x * f2 * 3.14 + p2)) * 0.8 + 0.2 * std::sin(x * f3 * 6.28 + p3);
    y[static_cast<size_t>(i)] = base - amp * v;
  }
  return y;
}

// Closes the line down to the bottom edge, so a layer hides all that lies below its crest; layers
// therefore have to be filled from far to near.
void fillRidge(cairo_t* cr, const std::vector<double>& y, double w, double h, Col c) {
  cairo_new_path(cr);
  int n = static_cast<int>(y.size()) - 1;
  cairo_move_to(cr, 0, h);
  for (int i = 0; i <= n; ++i) cairo_line_to(cr, w * i / n, y[static_cast<size_t>(i)]);
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  setCol(cr, c);
  cairo_fill(cr);
}

void tree(cairo_t* cr, double x, double ground, double size, Col c, bool pine) {
  setCol(cr, darken(c, 0.35));
  cairo_rectangle(cr, x - size * 0.06, ground - size * 0.4, size * 0.12, size * 0.4);
  cairo_fill(cr);
  setCol(cr, c);
  if (pine) {
    for (int k = 0; k < 3; ++k) {
      double top = ground - size * (1.15 - k * 0.22), bottom = ground - size * (0.3 + (2 - k) * 0.0) - k * size * 0.05;
      cairo_move_to(cr, x, top);
      cairo_line_to(cr, x + size * (0.22 + k * 0.08), bottom - size * (0.35 - k * 0.12));
      cairo_line_to(cr, x - size * (0.22 + k * 0.08), bottom - size * (0.35 - k * 0.12));
      cairo_close_path(cr);
    }
    cairo_fill(cr);
    return;
  }
  // The outer balls reach down to 0.32 of the size above ground, below the trunk's top at 0.4, so
  // crown and trunk overlap without a gap.
  for (int k = 0; k < 3; ++k) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + (k - 1) * size * 0.2, ground - size * (0.62 + (k == 1 ? 0.18 : 0)), size * 0.3, 0, 2 * M_PI);
  }
  cairo_fill(cr);
}

// Screens scale a background to cover their design size, which cuts up to 9 % of its width off each side (SSD)
// and up to 13 % of its height off the top (HD): the vines hang inside that margin and long enough to show in
// every layout class.
constexpr double kSideCut = 0.1;

void vines(cairo_t* cr, double w, double h, Col c, Rng& rng) {
  const double u = std::min(w, h);  // stem and leaves keep their size on wide panoramas
  for (int side = 0; side < 2; ++side) {
    // Decided separately for the two sides, so a picture can have two vines, one or none.
    if (rng.uniform() < 0.35) continue;
    double x0 = side ? w * (1 - kSideCut) : w * kSideCut;
    double len = h * rng.range(0.3, 0.45);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, 0);
    double dir = side ? -1 : 1;
    cairo_curve_to(cr, x0 + dir * u * 0.12, len * 0.3, x0 + dir * u * 0.02, len * 0.7, x0 + dir * u * 0.1, len);
    setCol(cr, c);
    cairo_set_line_width(cr, u * 0.012);
    cairo_stroke(cr);
    for (int i = 1; i < 7; ++i) {
      double t = i / 7.0;
      // The leaves follow a sine that runs near the stem, not the stem's curve itself, so a change
      // to the curve's control points needs a matching change here.
      double lx = x0 + dir * u * (0.06 + 0.04 * std::sin(t * 6)), ly = len * t;
      cairo_save(cr);
      cairo_translate(cr, lx, ly);
      cairo_rotate(cr, (i % 2 ? 0.6 : 2.5) * dir);
      cairo_scale(cr, u * 0.035, u * 0.016);
      // The circle's centre lies one radius from the origin, so the leaf's end stays at the stem
      // while the rotation swings the rest. Cairo does not save the path with the state, so it
      // survives the restore below and is filled afterwards.
      cairo_arc(cr, 1, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
    }
  }
}

void skyline(cairo_t* cr, double w, double ground, double h, Col c, Rng& rng) {
  setCol(cr, c);
  double x = 0;
  while (x < w) {
    double bw = w * rng.range(0.04, 0.1), bh = h * rng.range(0.08, 0.28);
    // The 0.92 leaves a slit between neighbours, and the extra 2 units push the foot below the
    // ground line so no seam shows there.
    cairo_rectangle(cr, x, ground - bh, bw * 0.92, bh + 2);
    if (rng.uniform() < 0.2) {
      cairo_move_to(cr, x + bw * 0.46, ground - bh - h * 0.06);
      cairo_line_to(cr, x + bw * 0.56, ground - bh);
      cairo_line_to(cr, x + bw * 0.36, ground - bh);
      cairo_close_path(cr);
    }
    x += bw;
  }
  cairo_fill(cr);
  // Lit windows.
  Col lit = withAlpha(hex(0xFFE7A0), 0.55);
  setCol(cr, lit);
  for (int i = 0; i < 60; ++i) {
    cairo_rectangle(cr, rng.range(0, w), ground - rng.range(0.01, 0.2) * h, w * 0.006, w * 0.009);
  }
  cairo_fill(cr);
}

void paintScene(cairo_t* cr, double w, double h, uint64_t seed, Place kind, Season season, Daytime time) {
  Rng rng(seed);
  Look l = lookOf(time, season, rng);
  // Sky.
  cairo_rectangle(cr, 0, 0, w, h);
  fillVertical(cr, 0, h * 0.7, l.skyTop, l.skyBottom);
  double unit = std::min(w, h);
  if (time == Daytime::Night) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    for (int i = 0; i < 70; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, rng.range(0, w), rng.range(0, h * 0.5), unit * rng.range(0.002, 0.005), 0, 2 * M_PI);
    }
    cairo_fill(cr);
  }
  // Sun or moon with a glow, below the band the screens give their logo (the top 30 % of the picture).
  double sx = rng.range(0.15, 0.85) * w, sy = rng.range(0.37, 0.45) * h, sr = unit * rng.range(0.06, 0.1);
  // The gradient starts at the disc's edge and fades to zero alpha at four radii, so painting the
  // whole canvas with it leaves the sky beyond that untouched.
  cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, sr, sx, sy, sr * 4);
  cairo_pattern_add_color_stop_rgba(glow, 0, l.sun.r, l.sun.g, l.sun.b, 0.45);
  cairo_pattern_add_color_stop_rgba(glow, 1, l.sun.r, l.sun.g, l.sun.b, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_arc(cr, sx, sy, sr, 0, 2 * M_PI);
  setCol(cr, l.sun);
  cairo_fill(cr);
  if (l.moon) {
    // Crescent: the disc minus an offset disc, so the glow behind stays visible.
    cairo_save(cr);
    cairo_arc(cr, sx, sy, sr * 1.02, 0, 2 * M_PI);
    cairo_clip(cr);
    // This disc reaches about 1.34 radii from the moon's centre, so the clip is what keeps it from
    // wiping out the glow. The gradient below has the same limits and colours as the sky, which
    // makes the bite blend in.
    cairo_arc(cr, sx + sr * 0.45, sy - sr * 0.2, sr * 0.85, 0, 2 * M_PI);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    fillVertical(cr, 0, h * 0.7, l.skyTop, l.skyBottom);
    cairo_restore(cr);
  }
  // Clouds.
  int clouds = 2 + rng.pick(3) + (season == Season::Rain ? 4 : 0);
  for (int i = 0; i < clouds; ++i) {
    double cx = rng.range(0, w), cy = rng.range(0.05, 0.4) * h, cs = unit * rng.range(0.05, 0.1);
    setCol(cr, season == Season::Rain ? withAlpha(hex(0x7C8690), 0.85) : Col{1, 1, 1, 0.75});
    for (int k = 0; k < 4; ++k) {
      cairo_new_sub_path(cr);
      // The four puffs form one path with a single fill, so their overlaps do not turn denser
      // although the colour is translucent.
      cairo_arc(cr, cx + (k - 1.5) * cs * 0.9, cy - (k == 1 || k == 2 ? cs * 0.4 : 0), cs * (k == 1 || k == 2 ? 0.9 : 0.65), 0,
                2 * M_PI);
    }
    cairo_fill(cr);
  }

  const int n = 96;
  double horizon = h * rng.range(0.55, 0.65);
  bool water = kind == Place::Sea || kind == Place::Island || kind == Place::Lake;
  bool jagged = kind == Place::Mountain || kind == Place::Falls;
  int layers = 3 + rng.pick(2);
  Col haze = l.skyBottom;
  for (int i = 0; i < layers; ++i) {
    // There are at least three layers, so the divisor is never zero.
    double t = double(i) / (layers - 1);  // 0 far, 1 near
    double base = horizon + t * h * 0.16;
    double amp = h * (jagged ? 0.16 - 0.1 * t : 0.06 - 0.03 * t);
    if (kind == Place::Desert) amp = h * 0.03;
    if (water && i == 0) amp *= 0.5;
    // Distant layers lean towards the sky's lower colour and the nearest takes the full land
    // colour, which gives depth: the land's weight goes from 0.35 at t = 0 to 1 at t = 1.
    Col c = mix(haze, darken(l.land, 0.25 * t), 0.35 + 0.65 * t);
    if (kind == Place::Desert) c = mix(haze, mix(hex(0xE8C27A), hex(0xC98A3E), t), 0.45 + 0.55 * t);
    if (kind == Place::Canyon) c = mix(haze, mix(hex(0xD9774A), hex(0x9A4A2E), t), 0.4 + 0.6 * t);
    std::vector<double> y = ridge(n, base, amp, jagged && i < 2, rng);
    if (kind == Place::Canyon && i < layers - 1) {
      // Replaces the rolling line with two levels, 2 amp and 0.3 amp above base. The sine repeats
      // about every 48 samples, so roughly two flat tops fit across the width, and the jump
      // between neighbouring samples makes steep walls. The ridge call is still needed for the
      // array and for its random draws.
      for (size_t k = 0; k < y.size(); ++k) y[k] = base - amp * (std::sin(k * 0.13 + i) > 0.2 ? 2.0 : 0.3);
    }
    // Water kinds show just the farthest ridge. The break comes after the second ridge has taken
    // its random draws, so moving it up would change the rest of the picture.
    if (water && i >= 1) break;
    fillRidge(cr, y, w, h, c);
    if (jagged && i == 0 && season != Season::Summer) {
      // Snow caps on the far peaks.
      cairo_save(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, 0, h);
      for (int k = 0; k <= n; ++k) cairo_line_to(cr, w * k / n, y[static_cast<size_t>(k)]);
      cairo_line_to(cr, w, h);
      cairo_close_path(cr);
      cairo_clip(cr);
      // The ridge serves as the clip and this rectangle ends at the snow line, so just the parts
      // higher than 0.7 amp turn white. With h = 1000, base = 600 and amp = 160 the line is at y =
      // 488, while peaks can reach y = 408.
      cairo_rectangle(cr, 0, 0, w, base - amp * 0.7);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    // Drawn right after the second-nearest layer, so the nearest one, filled in the next pass, can
    // cover the buildings' feet.
    if (kind == Place::City && i == layers - 2) skyline(cr, w, base + h * 0.02, h, mix(c, hex(0x2A2A40), 0.4), rng);
  }
  if (water) {
    double wy = horizon + h * 0.02;
    cairo_rectangle(cr, 0, wy, w, h - wy);
    fillVertical(cr, wy, h, mix(l.water, l.skyBottom, 0.4), darken(l.water, 0.3));
    // Sun path and ripples.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, unit * 0.004);
    for (int i = 0; i < 24; ++i) {
      // About half of the ripples gather within 8 % of the width around the sun's x, which makes
      // the light path; the others spread over the whole width.
      double y = wy + (h - wy) * rng.uniform(), x = (rng.uniform() < 0.5 ? sx : rng.range(0, w)) + rng.range(-0.08, 0.08) * w;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + unit * rng.range(0.03, 0.09), y);
    }
    cairo_stroke(cr);
    if (kind == Place::Island) {
      double ix = rng.range(0.25, 0.75) * w, iw = w * rng.range(0.2, 0.35);
      cairo_save(cr);
      cairo_translate(cr, ix, wy + h * 0.06);
      cairo_scale(cr, iw, h * 0.07);
      // With y pointing down, the arc from pi to 2 pi is the upper half, so the island is a dome
      // with a flat base. iw is half its width.
      cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
      cairo_restore(cr);
      setCol(cr, darken(l.land, 0.2));
      cairo_fill(cr);
      // The dome's surface here is slightly above wy, so the trunk's foot sits inside the land and
      // does not float.
      tree(cr, ix + iw * 0.2, wy + h * 0.0, unit * 0.12, l.tree, false);
    }
    if (kind == Place::Lake) {
      std::vector<double> shore = ridge(n, h * 0.86, h * 0.03, false, rng);
      fillRidge(cr, shore, w, h, darken(l.land, 0.15));
    }
  }
  if (kind == Place::Falls) {
    double fx = rng.range(0.35, 0.65) * w, fw = w * 0.07;
    cairo_pattern_t* fp = cairo_pattern_create_linear(fx, 0, fx + fw, 0);
    cairo_pattern_add_color_stop_rgba(fp, 0, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(fp, 0.5, 0.85, 0.95, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(fp, 1, 1, 1, 1, 0.7);
    // The strip runs from 0.1 h above the horizon to 0.2 h below it; the spray circles further
    // down are centred on that lower end and soften its straight cut.
    cairo_rectangle(cr, fx, horizon - h * 0.1, fw, h * 0.3);
    cairo_set_source(cr, fp);
    cairo_fill(cr);
    cairo_pattern_destroy(fp);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    for (int k = 0; k < 8; ++k) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, fx + fw * rng.range(-0.3, 1.3), horizon + h * 0.2, unit * rng.range(0.02, 0.05), 0, 2 * M_PI);
    }
    cairo_fill(cr);
  }
  // Foreground ground and trees.
  std::vector<double> front = ridge(n, h * 0.93, h * 0.025, false, rng);
  Col frontCol = kind == Place::Desert ? hex(0xB9803A) : kind == Place::Canyon ? hex(0x7E3F2A) : darken(l.land, 0.35);
  // Sea and Island keep open water down to the bottom edge, while Lake gets a near bank.
  if (!water || kind == Place::Lake) fillRidge(cr, front, w, h, frontCol);
  if (kind == Place::River) {
    double x0 = rng.range(0.3, 0.7) * w;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - w * 0.01, horizon + h * 0.05);
    // One bank goes down and the other comes back up at matching heights, so the river widens from
    // 2 % of the width far away to 50 % at the bottom edge.
    cairo_curve_to(cr, x0 + w * 0.3, h * 0.75, x0 - w * 0.4, h * 0.85, x0 - w * 0.2, h);
    cairo_line_to(cr, x0 + w * 0.3, h);
    cairo_curve_to(cr, x0 + w * 0.1, h * 0.85, x0 + w * 0.4, h * 0.75, x0 + w * 0.01, horizon + h * 0.05);
    cairo_close_path(cr);
    setCol(cr, mix(l.water, l.skyBottom, 0.3));
    cairo_fill(cr);
  }
  // Park has a fixed ten and three kinds have none; the others get two to five. The fixed cases
  // take no random draw for the count.
  int trees = kind == Place::Park ? 10 : kind == Place::Desert || kind == Place::Sea || kind == Place::Canyon ? 0 : 2 + rng.pick(4);
  Col tc = darken(l.tree, 0.25);
  for (int i = 0; i < trees; ++i) {
    double x = rng.range(0, w);
    // Turns x into the index of the ridge sample at or just left of it, for example half the width
    // into 48. The clamp keeps the index inside the array at the right edge.
    int idx = std::clamp(static_cast<int>(x / w * n), 0, n);
    tree(cr, x, front[static_cast<size_t>(idx)] + h * 0.01, unit * rng.range(0.12, 0.22), tc,
         kind == Place::Mountain || season == Season::Snow || rng.uniform() < 0.3);
  }
  if (kind == Place::Desert) {
    // A cactus.
    double x = rng.range(0.2, 0.8) * w, g = h * 0.94, s = unit * 0.16;
    setCol(cr, hex(0x3E7A4A));
    roundRect(cr, {x - s * 0.08, g - s, s * 0.16, s}, s * 0.08);
    roundRect(cr, {x - s * 0.3, g - s * 0.7, s * 0.12, s * 0.35}, s * 0.06);
    roundRect(cr, {x + s * 0.18, g - s * 0.8, s * 0.12, s * 0.4}, s * 0.06);
    // The two flat bars join the arms to the trunk; they share its colour and fill, so no seams
    // appear.
    cairo_rectangle(cr, x - s * 0.3, g - s * 0.42, s * 0.3, s * 0.1);
    cairo_rectangle(cr, x, g - s * 0.5, s * 0.3, s * 0.1);
    cairo_fill(cr);
  }
  vines(cr, w, h, darken(l.tree, 0.45), rng);
  // Season particles.
  if (season == Season::Snow || season == Season::Blossom) {
    Col flake = season == Season::Snow ? Col{1, 1, 1, 0.85} : withAlpha(hex(0xF7B6CF), 0.9);
    setCol(cr, flake);
    for (int i = 0; i < 120; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, rng.range(0, w), rng.range(0, h), unit * rng.range(0.004, 0.01), 0, 2 * M_PI);
    }
    cairo_fill(cr);
  }
  if (season == Season::Rain) {
    cairo_set_source_rgba(cr, 0.85, 0.9, 1, 0.35);
    cairo_set_line_width(cr, unit * 0.003);
    for (int i = 0; i < 160; ++i) {
      // Starts range past both edges because the streaks slant to the left; otherwise the right
      // edge would look thinner.
      double x = rng.range(-0.1, 1.1) * w, y = rng.range(0, h);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x - unit * 0.02, y + unit * 0.06);
    }
    cairo_stroke(cr);
  }
  // Low contrast behind the UI: a light wash of the sky's lower colour.
  setCol(cr, withAlpha(l.skyBottom, 0.14));
  // Must stay last, so that plants and falling particles are softened as well.
  cairo_paint(cr);
}

// Builds a white, ink-edged figure from the id alone, centred on cx, cy and scaled by s. The id
// seeds its own random stream, separate from that of the scenes.
void creature(cairo_t* cr, int id, double cx, double cy, double s, Col disc) {
  Rng rng("badge" + std::to_string(id));
  Col white{1, 1, 1, 1};
  double ow = s * 0.012;
  // Strokes at twice the edge width and then fills, which hides the inner half of the stroke and
  // leaves ow visible. The path callbacks restore their transform before returning, so the pen is
  // not stretched with the ellipse.
  auto outlined = [&](const std::function<void()>& path) {
    cairo_new_path(cr);
    path();
    setCol(cr, kInk);
    cairo_set_line_width(cr, ow * 2);
    cairo_stroke_preserve(cr);
    setCol(cr, white);
    cairo_fill(cr);
  };
  // An open line cannot be filled, so its edge comes from two strokes of the same path: a wide ink
  // one, then a narrower white one on top.
  auto limb = [&](double x0, double y0, double x1, double y1, double x2, double y2) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    setCol(cr, kInk);
    cairo_set_line_width(cr, s * 0.03 + ow * 2);
    cairo_stroke_preserve(cr);
    setCol(cr, white);
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // For example, 8 leaves 2 when divided by 6, and 22 is a multiple of 11, so both become
  // butterflies.
  bool butterfly = id != 1 && (id % 6 == 2 || id % 11 == 0);
  if (butterfly) {
    for (int side = -1; side <= 1; side += 2) {
      outlined([&] {
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.2, cy - s * 0.12);
        cairo_rotate(cr, side * rng.range(0.3, 0.6));
        cairo_scale(cr, s * 0.2, s * 0.26);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
      });
      outlined([&] {
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.16, cy + s * 0.16);
        cairo_rotate(cr, -side * 0.5);
        cairo_scale(cr, s * 0.13, s * 0.16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
      });
      setCol(cr, lighten(disc, 0.2));
      cairo_arc(cr, cx + side * s * 0.22, cy - s * 0.14, s * 0.07, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, cx, cy - s * 0.2);
      cairo_curve_to(cr, cx + side * s * 0.05, cy - s * 0.35, cx + side * s * 0.12, cy - s * 0.38, cx + side * s * 0.15, cy - s * 0.34);
      setCol(cr, white);
      cairo_set_line_width(cr, s * 0.02);
      cairo_stroke(cr);
    }
    // The body comes after the wings to cover the place where they meet.
    outlined([&] {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, s * 0.05, s * 0.28);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
    });
    return;
  }
  // Segmented creature: an ant for badge 1, otherwise body, legs, wings and antennae from the id.
  int segments = id == 1 ? 3 : 1 + rng.pick(3);
  int legPairs = id == 1 ? 3 : rng.pick(5);
  int wings = id == 1 ? 0 : rng.pick(3);
  bool antennae = id == 1 || rng.uniform() < 0.7;
  bool tail = id != 1 && rng.uniform() < 0.3;
  double angle = id == 1 ? 0 : rng.range(-0.5, 0.5);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  std::vector<double> sx, rx, ry;
  double total = 0;
  for (int i = 0; i < segments; ++i) {
    // A lone segment gets a larger minimum radius, so the figure does not look lost on the disc.
    double minR = segments == 1 ? 0.16 : 0.09;
    rx.push_back(s * (id == 1 ? (i == 0 ? 0.1 : i == 1 ? 0.09 : 0.15) : rng.range(minR, minR + 0.1)));
    ry.push_back(rx.back() * (id == 1 ? 0.8 : rng.range(0.6, 1.1)));
    total += rx.back() * 2;
  }
  double x = total / 2;
  for (int i = 0; i < segments; ++i) {
    sx.push_back(x - rx[static_cast<size_t>(i)]);
    // Moves on by 1.85 radii and not 2, so neighbours overlap. For the ant with s = 100 the radii
    // are 10, 9 and 15: x starts at 34 and the centres land at 24, 6.5 and -16.15, with the head
    // at the right.
    x -= rx[static_cast<size_t>(i)] * 1.85;
  }
  // Wings and legs hang on the second segment, or on the sole one when there is no second.
  size_t mid = static_cast<size_t>(segments > 1 ? 1 : 0);
  for (int w = 0; w < wings; ++w) {
    for (int side = -1; side <= 1; side += 2) {
      outlined([&] {
        cairo_save(cr);
        cairo_translate(cr, sx[mid] - w * s * 0.08, side * ry[mid] * 1.2);
        cairo_rotate(cr, side * (0.4 + w * 0.35));
        cairo_scale(cr, s * 0.22, s * 0.08);
        cairo_arc(cr, -0.6, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
      });
    }
  }
  for (int l = 0; l < legPairs; ++l) {
    double lx = sx[mid] + (l - (legPairs - 1) / 2.0) * rx[mid] * 0.7;
    for (int side = -1; side <= 1; side += 2) {
      // Legs start on the body's axis, and the segments drawn later hide those inner ends. The
      // factor l - 1 makes the first pair lean back, the second stand straight and the later ones
      // lean forward.
      limb(lx, 0, lx + (l - 1) * s * 0.06, side * (ry[mid] + s * 0.1), lx + (l - 1) * s * 0.12, side * (ry[mid] + s * 0.16));
    }
  }
  if (tail) limb(sx.back() - rx.back() * 0.8, 0, sx.back() - rx.back() - s * 0.12, -s * 0.08, sx.back() - rx.back() - s * 0.2, s * 0.02);
  // Goes from the rear to the front so that the head overlaps the segment behind it.
  for (int i = segments - 1; i >= 0; --i) {
    outlined([&] {
      cairo_save(cr);
      cairo_translate(cr, sx[static_cast<size_t>(i)], 0);
      cairo_scale(cr, rx[static_cast<size_t>(i)], ry[static_cast<size_t>(i)]);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
    });
  }
  double hx = sx[0] + rx[0] * 0.6;
  if (antennae) {
    for (int side = -1; side <= 1; side += 2) limb(hx, side * ry[0] * 0.3, hx + s * 0.1, side * s * 0.12, hx + s * 0.16, side * s * 0.1);
  }
  setCol(cr, kInk);
  cairo_arc(cr, hx, -ry[0] * 0.3, s * 0.018, 0, 2 * M_PI);
  // No new sub-path is needed here: both eyes start and end at the same x, so the line joining
  // them encloses no area.
  cairo_arc(cr, hx, ry[0] * 0.3, s * 0.018, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The name's first letter, white with an ink outline, inside a ring of stars whose count and turn tell apart the
// badges that share the letter and the disc colour.
void letterEmblem(cairo_t* cr, const std::string& letter, double cx, double cy, double r, int variant) {
  // Variants twelve apart get the same colour in drawBadge, so the count changes with each dozen:
  // variant 2 has 5 stars and variant 14 has 6, both turned by 0.74. The count starts again at
  // variant 48.
  const int stars = 5 + (variant / 12) % 4;
  const double turn = (variant % 12) * 0.37;
  setCol(cr, withAlpha(palette("cream"), 0.9));
  for (int i = 0; i < stars; ++i) {
    const double ang = turn + i * 2 * M_PI / stars;
    starPath(cr, cx + r * 0.6 * std::cos(ang), cy + r * 0.6 * std::sin(ang), r * 0.09, 0.45, ang);
    cairo_fill(cr);
  }
  drawText(cr, letter, cx, cy, r * 0.95, {1, 1, 1, 1}, kInk, r * 0.05);
}

// In the order of the Place enum, as the content tool names them.
const char* const kPlaceNames[kPlaceKinds] = {"city", "mountain", "river", "lake",   "island",
                                              "park", "falls",    "canyon", "desert", "sea"};

// A name given in the asset wins and must match the table exactly; an unknown one throws, with the
// asset's name in the message. An empty name falls back to the seed.
Place placeOf(const Asset& a) {
  const std::string named = a.param("place");
  for (int i = 0; i < kPlaceKinds; ++i)
    if (named == kPlaceNames[i]) return static_cast<Place>(i);
  if (!named.empty()) throw std::runtime_error(a.name + ": unknown place kind " + named);
  // Not a place of the template (or no picture table): a kind of its own from the seed.
  const int seed = static_cast<int>(a.num("seed", 1));
  // 3 shares no factor with 10, so ten seeds in a row give ten different kinds: seed 1 gives Lake,
  // 2 Falls, 3 Sea.
  if (a.num("panorama", 0) != 0) return static_cast<Place>((seed * 3) % kPlaceKinds);
  return static_cast<Place>(Rng(static_cast<uint64_t>(seed) * 7919 + 17).pick(kPlaceKinds));
}

}  // namespace

// Goes through placeOf like drawScene does, so the reported kind is the painted one, and an
// unknown name throws here too.
std::string sceneKindOf(const Asset& a) { return kPlaceNames[static_cast<int>(placeOf(a))]; }

void drawScene(cairo_t* cr, const Asset& a, int w, int h) {
  int seed = static_cast<int>(a.num("seed", 1));
  uint64_t key = fnv1a(a.name);
  Rng rng(key);
  // Six of the ten picks mean Day; the other four share Dawn, Dusk and Night.
  Daytime time = static_cast<Daytime>(rng.pick(10) < 6 ? 0 : 1 + rng.pick(3));
  // The asset's name decides the details of the picture, while the seed matters for the season and
  // for a place that has no name.
  paintScene(cr, w, h, key, placeOf(a), seasonOf(a, seed), time);
}

void drawBadge(cairo_t* cr, const Asset& a, int w, int h) {
  static const uint32_t discs[] = {0x2E7D4F, 0x4AA3DF, 0x5B2A6E, 0xA23E7A, 0xF0704A, 0xD64541,
                                   0x1F4D36, 0x3B7FD0, 0xB7791F, 0x2F6B5A, 0x6BBF59, 0x8E44AD};
  int id = static_cast<int>(a.num("id", 1));
  // With the template's badge name: its creature, or its first letter; badges of one emblem take their
  // colours in turn (5 is prime to 12, so twelve of them never repeat one).
  const std::string name = a.param("name");
  const std::string emblem = name.empty() ? std::string() : badgeEmblemOf(name);
  const int variant = static_cast<int>(a.num("variant", 0));
  // Badges with the same creature or the same first letter share this key, so they start from the
  // same colour and the variant moves them apart.
  const std::string key = emblem.empty() ? "letter " + name.substr(0, 1) : emblem;
  const int colour = name.empty() ? (id * 5) % 12 : static_cast<int>((fnv1a(key) + variant * 5u) % 12);
  double s = std::min(w, h), cx = w / 2.0, cy = h / 2.0, r = s / 2 - styleMargin(s);
  Col disc = hex(discs[colour]);
  Style st;
  styledGradient(cr, [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, 2 * M_PI); }, palette("gold"), palette("gold-dark"), s, st);
  cairo_new_path(cr);
  // Smaller than the gold disc below it, so 14 % of the radius stays visible as a rim.
  cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - r * 0.3, r * 0.1, cx, cy, r);
  Col top = lighten(disc, 0.25);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, disc.r, disc.g, disc.b);
  cairo_set_source(cr, p);
  // Keeps the path for the ink stroke that follows.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setCol(cr, kInk);
  cairo_set_line_width(cr, s * 0.012);
  cairo_stroke(cr);
  // Dotted inner ring.
  setCol(cr, withAlpha(palette("cream"), 0.45));
  for (int i = 0; i < 28; ++i) {
    double ang = i * 2 * M_PI / 28;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + r * 0.76 * std::cos(ang), cy + r * 0.76 * std::sin(ang), s * 0.008, 0, 2 * M_PI);
  }
  cairo_fill(cr);
  if (name.empty()) {
    creature(cr, id, cx, cy, r * 1.35, disc);  // no picture table: a creature from the number
  } else if (!emblem.empty()) {
    drawCreatureEmblem(cr, emblem, cx, cy, r * 1.2, variant);
  } else {
    letterEmblem(cr, name.substr(0, 1), cx, cy, r, variant);
  }
}

PromoLayout promoLayout(int w, int h, size_t letters) {
  PromoLayout out;
  const double margin = w * 0.04, n = static_cast<double>(letters);
  out.buttonR = h * 0.2;
  out.buttonX = w - margin - out.buttonR;
  out.buttonY = h * 0.5;
  // The tiles (18 % gaps, alternately raised and lowered by 8 %) fill the room left of the button.
  const double room = out.buttonX - out.buttonR - 2 * margin;
  // The tile size is the smaller of 30 % of the height and what fits the room. With w = 1000, h =
  // 500 and 5 letters, the room is 680 and the tiles are 118.9 wide; with w = 2000 the height
  // limits them to 150 and x0 becomes 431.
  const double t = std::min(h * 0.3, room / (n + (n - 1) * 0.18)), gap = t * 0.18;
  const double total = n * t + (n - 1) * gap;
  const double x0 = margin + (room - total) / 2, y0 = h * 0.5 - t / 2;
  for (size_t i = 0; i < letters; ++i) out.tiles.push_back({x0 + i * (t + gap), y0 + (i % 2 ? t * 0.08 : -t * 0.08), t, t});
  return out;
}

void drawPromo(cairo_t* cr, const Asset& a, int w, int h) {
  // The seed is used as text and defaults to "1", so this picture does not depend on the asset's
  // name.
  uint64_t key = fnv1a("promo" + a.param("seed", "1"));
  paintScene(cr, w, h, key, Place::Sea, Season::None, Daytime::Dusk);
  // Letter tiles across the sunset and a play button.
  const std::string letters = "WORDS";
  const PromoLayout layout = promoLayout(w, h, letters.size());
  for (size_t i = 0; i < letters.size(); ++i) {
    const Box& b = layout.tiles[i];
    const double t = b.w;
    styled(cr, [&](cairo_t* c) { roundRect(c, b, t * 0.18); }, palette("cream"), t);
    drawText(cr, std::string(1, letters[i]), b.cx(), b.cy(), t * 0.62, palette("moss"), kInk, 0);
  }
  const double pr = layout.buttonR, px = layout.buttonX, py = layout.buttonY;
  styled(cr, [&](cairo_t* c) { cairo_arc(c, px, py, pr, 0, 2 * M_PI); }, palette("gold"), pr * 2);
  // The glyph's box has a half diagonal of about 0.85 pr, so it stays inside the round button.
  drawGlyph(cr, "play", {px - pr * 0.6, py - pr * 0.6, pr * 1.2, pr * 1.2}, {1, 1, 1, 1}, palette("gold"), pr * 0.04);
}

void drawHearts(cairo_t* cr, const Asset&, int w, int h) {
  // Ribbon band with the five hearts on it, the middle one largest.
  Box band{w * 0.06, h * 0.42, w * 0.88, h * 0.3};
  styled(cr, [&](cairo_t* c) { roundRect(c, band, band.h * 0.2); }, palette("berry"), h);
  const double sizes[] = {0.42, 0.55, 0.8, 0.55, 0.42};
  for (int i = 0; i < 5; ++i) {
    // Sizes follow the height and positions the width: the centres run from 14 % to 86 %, with the
    // third at exactly half. The middle heart is 0.8 h tall and so stands out above and below the
    // ribbon.
    double s = h * sizes[i], x = w * (0.14 + 0.18 * i);
    Box b{x - s / 2, h * 0.55 - s / 2, s, s};
    drawGlyph(cr, "heart", b, palette("red"), palette("red"), h * 0.012);
  }
}

}  // namespace assetgen
