// Creature emblems: each is a white silhouette with an ink outline, built from a few ellipses, polygons and thick
// strokes in a unit square, then fitted into the emblem's box.
#include "assets/tool/Creatures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace assetgen {
namespace {

const Col kWhite{1, 1, 1, 1};

// A silhouette: its shapes are outlined together, so overlaps show no inner lines; details are ink strokes on top.
class Figure {
 public:
  // A width of 0 marks a filled shape. draw tells fills from strokes by the width alone, so limb
  // and curve need a positive one.
  void ellipse(double x, double y, double rx, double ry, double rot = 0) { add(Shape::Ellipse, {x, y, rx, ry, rot}, 0); }
  void poly(std::vector<double> points) { add(Shape::Poly, std::move(points), 0); }
  // A thick polyline with round ends (legs, necks).
  void limb(std::vector<double> points, double width) { add(Shape::Limb, std::move(points), width); }
  // Thick cubic curves: x0 y0, then (c1 c2 end) triples.
  void curve(std::vector<double> points, double width) { add(Shape::Curve, std::move(points), width); }
  // Ink lines drawn over the white (wings, shells, gills).
  void detail(std::vector<double> points, double width) { details_.push_back({Shape::Curve, std::move(points), width}); }
  void eye(double x, double y, double r) { eyes_.push_back({x, y, r}); }

  // Scales the figure to fit a square of side size and centres its measured bounds on (cx, cy).
  // The shapes are given around any convenient origin, since only their extent matters here.
  void draw(cairo_t* cr, double cx, double cy, double size, bool mirror) const {
    double x0, y0, x1, y1;
    bounds(x0, y0, x1, y1);
    // One factor for both axes keeps the proportions, and the longer side fills the box. A figure
    // 0.8 wide and 0.5 high at size 200 gets a scale of 250 and comes out 200 by 125.
    const double scale = size / std::max(x1 - x0, y1 - y0);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, mirror ? -scale : scale, scale);
    // Cairo applies the latest transform to points first, so the bounds' centre moves to the
    // origin before the flip. That is why a mirrored figure stays in its box.
    cairo_translate(cr, -(x0 + x1) / 2, -(y0 + y1) / 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Given in figure units, so that after scaling it is kOutline * size. At size 200 the outline
    // is 3.6 units thick whatever the figure's own extent.
    const double ow = kOutline / scale * size;
    // All the ink goes down before any white. Finishing one shape at a time would leave its
    // outline lying across the shapes drawn before it.
    for (int pass = 0; pass < 2; ++pass) {
      const bool ink = pass == 0;
      setCol(cr, ink ? kInk : kWhite);
      for (const Shape& s : shapes_) {
        cairo_new_path(cr);
        path(cr, s);
        if (s.width > 0) {
          // A stroke grows by the outline on both sides, and the white pass then covers its middle
          // at the plain width.
          cairo_set_line_width(cr, s.width + (ink ? 2 * ow : 0));
          cairo_stroke(cr);
        } else if (ink) {
          // The line is centred on the edge, so half of its width shows outside the white fill.
          cairo_set_line_width(cr, 2 * ow);
          // The path has to survive the stroke because the fill below uses it again.
          cairo_stroke_preserve(cr);
          cairo_fill(cr);
        } else {
          cairo_fill(cr);
        }
      }
    }
    setCol(cr, kInk);
    // Detail widths are plain figure units and scale with the figure, unlike the outline.
    for (const Shape& d : details_) {
      cairo_new_path(cr);
      path(cr, d);
      cairo_set_line_width(cr, d.width);
      cairo_stroke(cr);
    }
    for (const auto& e : eyes_) {
      cairo_new_path(cr);
      cairo_arc(cr, e[0], e[1], e[2], 0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }

 private:
  static constexpr double kOutline = 0.018;  // of the emblem's side
  // The meaning of v depends on kind: centre, radii and rotation for an Ellipse, x y pairs for
  // Poly and Limb, and a start point followed by groups of six for a Curve.
  struct Shape {
    enum Kind { Ellipse, Poly, Limb, Curve } kind;
    std::vector<double> v;
    double width;
  };
  void add(Shape::Kind k, std::vector<double> v, double width) { shapes_.push_back({k, std::move(v), width}); }

  // Appends one shape to the current path and neither strokes nor fills it. Callers start a new
  // path first. draw and bounds share it, so what is measured has the same geometry as what is
  // painted.
  static void path(cairo_t* cr, const Shape& s) {
    const std::vector<double>& v = s.v;
    switch (s.kind) {
      case Shape::Ellipse:
        cairo_save(cr);
        cairo_translate(cr, v[0], v[1]);
        cairo_rotate(cr, v[4]);
        cairo_scale(cr, v[2], v[3]);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restoring here keeps the points but drops the ellipse's scaling. If it were still active
        // during the stroke, the outline would be thicker along one axis.
        cairo_restore(cr);
        break;
      case Shape::Poly:
      case Shape::Limb:
        cairo_move_to(cr, v[0], v[1]);
        // Point 0 has been used by the move, so lines start at index 2; a stray last coordinate is
        // ignored.
        for (size_t i = 2; i + 1 < v.size(); i += 2) cairo_line_to(cr, v[i], v[i + 1]);
        if (s.kind == Shape::Poly) cairo_close_path(cr);
        break;
      case Shape::Curve:
        cairo_move_to(cr, v[0], v[1]);
        // Each six numbers continue from the previous end point. The 14 numbers of snake's body
        // are a start and two segments; a group that is not complete is skipped.
        for (size_t i = 2; i + 5 < v.size(); i += 6) cairo_curve_to(cr, v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5]);
        break;
    }
  }

  // The figure's extent in its own units, outline included.
  void bounds(double& x0, double& y0, double& x1, double& y1) const {
    // A one-pixel surface is enough, because stroke extents are computed from the path and ignore
    // the surface's size. Nothing is painted on it.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_scale(cr, 1024, 1024);  // cairo's fixed-point device space would round unit-sized shapes away
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Starts inside out so that the first shape sets all four limits. A figure needs at least one
    // shape for the result to mean anything.
    x0 = y0 = 1e9;
    x1 = y1 = -1e9;
    // Only the silhouette counts. Details and eyes do not influence the fit, so moving them never
    // changes a figure's scale.
    for (const Shape& s : shapes_) {
      cairo_new_path(cr);
      path(cr, s);
      // Filled shapes have width 0 and are measured with the outline alone, 0.036 across. A limb
      // of width 0.05 is measured at 0.086.
      cairo_set_line_width(cr, s.width + 2 * kOutline);
      double a, b, c, d;
      // The extents come back in user space, so the factor of 1024 is already undone and the
      // values are in figure units.
      cairo_stroke_extents(cr, &a, &b, &c, &d);
      x0 = std::min(x0, a), y0 = std::min(y0, b), x1 = std::max(x1, c), y1 = std::max(y1, d);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
  }

  // Within shapes_ the order hardly affects the picture, since each pass paints them all in one
  // colour. The separation from details_ does matter, because details must come after the white.
  std::vector<Shape> shapes_, details_;
  std::vector<std::array<double, 3>> eyes_;
};

// --- four-legged animals, seen from the side, facing right ---

struct Quad {
  // Lengths are in figure units, with x to the right and y downwards. bodyW and bodyH are full
  // extents, while headR is a radius.
  double bodyW = 0.46, bodyH = 0.22, legLen = 0.18, legW = 0.05;
  // neckUp is an angle in radians above the horizontal; a negative value lowers the head.
  double neck = 0.1, neckUp = 0.8, headR = 0.085, snout = 0.05;
  enum Ears { NoEars, Pointy, Round, Long, Flap, Droopy } ears = Pointy;
  enum Tail { NoTail, Hanging, Bushy, Curl, LongUp, Thick, Thin, Puff } tail = Hanging;
  enum Horns { NoHorns, Cow, Antlers, Nose, Back } horns = NoHorns;
  // Extras that add shapes to the basic animal and can be combined with any ears, tail or horns.
  bool trunk = false, hump = false, mane = false, fluffy = false;
};

// Places the body at the origin and hangs the rest from three anchors: the tail root, the neck
// root and the head centre. Head parts are measured in head radii, so changing headR resizes ears,
// horns and trunk together.
void quadruped(Figure& f, const Quad& q) {
  const double by = 0, bx = q.bodyW / 2, bh = q.bodyH / 2;
  // Legs begin inside the body so that no gap can show, and legLen counts from the belly line.
  // With the defaults they run from y 0.022 to 0.29.
  const double legTop = by + bh * 0.2, legBottom = by + bh + q.legLen;
  // Two front legs and two hind legs, each pair set slightly apart to suggest the near and the far
  // side.
  for (double x : {bx * 0.62, bx * 0.38, -bx * 0.5, -bx * 0.74}) f.limb({x, legTop, x + 0.01, legBottom}, q.legW);
  // The root lies inside the body ellipse (0.92 squared plus 0.3 squared is 0.94, below 1), so
  // every tail joins without a seam.
  const double tx = -bx * 0.92, ty = by - bh * 0.3;
  switch (q.tail) {
    case Quad::Hanging: f.curve({tx, ty, tx - 0.07, ty + 0.02, tx - 0.09, ty + 0.1, tx - 0.08, ty + 0.2}, 0.028); break;
    case Quad::Bushy: f.ellipse(tx - 0.07, ty - 0.14, 0.08, 0.17, -0.35); break;
    case Quad::Curl: f.curve({tx, ty, tx - 0.07, ty - 0.07, tx - 0.11, ty + 0.03, tx - 0.05, ty + 0.03}, 0.02); break;
    case Quad::LongUp: f.curve({tx, ty, tx - 0.15, ty + 0.05, tx - 0.21, ty - 0.12, tx - 0.13, ty - 0.22}, 0.032); break;
    case Quad::Thick: f.curve({tx, ty, tx - 0.1, ty, tx - 0.12, ty + 0.15, tx - 0.1, ty + 0.25}, 0.06); break;
    case Quad::Thin: f.curve({tx, ty + 0.03, tx - 0.15, ty + 0.18, tx - 0.3, ty + 0.06, tx - 0.34, ty - 0.1}, 0.014); break;
    case Quad::Puff: f.ellipse(tx - 0.02, ty - 0.02, 0.055, 0.055); break;
    case Quad::NoTail: break;
  }
  // Five bumps along the back and five along the belly, spaced from -0.8 to 0.8 of the half
  // length, turn the smooth body outline into a woolly one.
  if (q.fluffy) {
    for (int i = 0; i < 5; ++i) {
      const double x = -bx * 0.8 + i * bx * 0.4;
      f.ellipse(x, by - bh * 0.35, bh * 0.55, bh * 0.55);
      f.ellipse(x, by + bh * 0.3, bh * 0.55, bh * 0.55);
    }
  }
  f.ellipse(0, by, bx, bh);
  // The top of the hump reaches 1.4 half heights above the centre, 0.4 above the back.
  if (q.hump) f.ellipse(-bx * 0.1, by - bh * 0.8, bx * 0.38, bh * 0.6);
  const double nx = bx * 0.75, ny = by - bh * 0.35;
  // The sine is subtracted because y grows downwards. A neck of 0.2 at 1.05 radians puts the head
  // about 0.1 forward and 0.17 up from its root.
  const double hx = nx + q.neck * std::cos(q.neckUp), hy = ny - q.neck * std::sin(q.neckUp), hr = q.headR;
  // With no neck the head sits directly on the neck root, overlapping the body, and needs no
  // joining stroke.
  if (q.neck > 0) f.limb({nx, ny, hx, hy}, hr * 1.3);
  if (q.mane) {
    // The mane behind the head, its edge marked where the face comes out of it.
    f.ellipse(hx - hr * 0.7, hy + hr * 0.1, hr * 1.6, hr * 1.6);
    // The mane and the head merge into one white area, so without this line the face would have no
    // edge.
    f.detail({hx - hr * 0.1, hy - hr * 1.2, hx - hr * 0.6, hy - hr * 0.4, hx - hr * 0.6, hy + hr * 0.6,
              hx - hr * 0.1, hy + hr * 1.3},
             0.014);
  }
  switch (q.ears) {
    case Quad::Pointy: f.poly({hx - 0.55 * hr, hy - 0.45 * hr, hx - 0.3 * hr, hy - 1.7 * hr, hx + 0.2 * hr, hy - 0.6 * hr}); break;
    case Quad::Round: f.ellipse(hx - 0.35 * hr, hy - 0.85 * hr, 0.5 * hr, 0.5 * hr); break;
    case Quad::Long:
      // Two narrow ellipses leaning apart, so both ears can be told from each other in the
      // outline.
      f.ellipse(hx - 0.55 * hr, hy - 1.55 * hr, 0.28 * hr, 1.0 * hr, -0.25);
      f.ellipse(hx - 0.05 * hr, hy - 1.6 * hr, 0.28 * hr, 1.0 * hr, 0.15);
      break;
    case Quad::Flap: f.ellipse(hx - 0.75 * hr, hy + 0.1 * hr, 0.85 * hr, 1.15 * hr); break;
    case Quad::Droopy: f.ellipse(hx - 0.6 * hr, hy + 0.25 * hr, 0.32 * hr, 0.8 * hr, 0.3); break;
    case Quad::NoEars: break;
  }
  switch (q.horns) {
    case Quad::Cow:
      f.curve({hx - 0.2 * hr, hy - 0.8 * hr, hx - 0.6 * hr, hy - 1.3 * hr, hx - 0.2 * hr, hy - 1.7 * hr, hx + 0.1 * hr,
               hy - 1.6 * hr},
              0.024);
      break;
    case Quad::Antlers:
      // One main beam with two side branches, each starting close to the beam so that they join
      // it.
      f.limb({hx - 0.2 * hr, hy - 0.7 * hr, hx - 0.55 * hr, hy - 2.4 * hr}, 0.02);
      f.limb({hx - 0.35 * hr, hy - 1.4 * hr, hx - 1.2 * hr, hy - 2.0 * hr}, 0.018);
      f.limb({hx - 0.48 * hr, hy - 2.0 * hr, hx + 0.2 * hr, hy - 2.6 * hr}, 0.018);
      break;
    case Quad::Nose:
      // Placed 1.0 to 1.6 head radii ahead of the centre, which puts the horn on the snout instead
      // of the forehead.
      f.poly({hx + 1.0 * hr, hy - 0.2 * hr, hx + 1.35 * hr, hy - 1.4 * hr, hx + 1.6 * hr, hy - 0.1 * hr});
      break;
    case Quad::Back:
      f.curve({hx - 0.1 * hr, hy - 0.8 * hr, hx - 0.5 * hr, hy - 1.9 * hr, hx - 1.3 * hr, hy - 1.7 * hr, hx - 1.4 * hr,
               hy - 0.9 * hr},
              0.032);
      break;
    case Quad::NoHorns: break;
  }
  f.ellipse(hx, hy, hr * 1.1, hr * 0.9);
  // The ellipse starts well inside the head and grows with both snout and headR. With the defaults
  // its tip lies about 0.15 ahead of the head's centre.
  if (q.snout > 0) f.ellipse(hx + hr * 0.8 + q.snout * 0.4, hy + hr * 0.3, q.snout * 0.6 + hr * 0.35, hr * 0.55, 0.15);
  if (q.trunk)
    f.curve({hx + hr * 0.9, hy + hr * 0.2, hx + hr * 1.7, hy + hr * 0.8, hx + hr * 1.3, hy + hr * 2.2, hx + hr * 1.9,
             hy + hr * 2.6},
            0.055);
  // The eye keeps the same radius for all head sizes, so small heads get relatively large eyes.
  f.eye(hx + hr * 0.3, hy - hr * 0.2, 0.018);
}

// --- birds ---

struct BirdShape {
  // A neck of 0 rests the head on the front of the body. beak is the length of the straight beak
  // and has no effect when hooked is set.
  double bodyW = 0.36, bodyH = 0.22, headR = 0.09, beak = 0.07, neck = 0;
  enum Tail { Short, Long, Fan, Up } tail = Short;
  bool legs = true, comb = false, hooked = false, crest = false;
  // Rotation of the body in radians; negative values raise the front end, since y points down.
  double tilt = -0.25;
};

// Draws a side view facing right around a body centred on the origin. The head position is settled
// before anything attached to it, because crest, comb, beak and eye are all placed from hx and hy.
void bird(Figure& f, const BirdShape& b) {
  const double bw = b.bodyW / 2, bh = b.bodyH / 2;
  switch (b.tail) {
    // The tail polygons begin inside the body so that they join it, and Short and Long differ only
    // in how far the rear corners reach.
    case BirdShape::Short: f.poly({-bw * 0.5, -bh * 0.1, -bw * 1.45, bh * 0.5, -bw * 1.3, bh * 0.95, -bw * 0.4, bh * 0.6}); break;
    case BirdShape::Long: f.poly({-bw * 0.5, -bh * 0.1, -bw * 2.1, bh * 1.1, -bw * 1.9, bh * 1.5, -bw * 0.4, bh * 0.6}); break;
    case BirdShape::Up: f.poly({-bw * 0.5, 0, -bw * 1.3, -bh * 1.6, -bw * 1.5, -bh * 0.9, -bw * 0.6, bh * 0.6}); break;
    case BirdShape::Fan:
      f.ellipse(-bw * 0.9, -bh * 1.0, bw * 1.3, bh * 2.2, -0.3);
      for (int i = 0; i < 5; ++i) {
        // Five feather lines at angles from -2.4 to -1.0 radians, which on a downward y axis fan
        // from the upper left to the upper right.
        const double a = -2.4 + i * 0.35;
        f.detail({-bw * 0.6, bh * 0.2, -bw * 0.9 + std::cos(a) * bw, -bh + std::sin(a) * bh * 1.6,
                  -bw * 0.9 + std::cos(a) * bw * 1.2, -bh + std::sin(a) * bh * 2.0,
                  -bw * 0.9 + std::cos(a) * bw * 1.15, -bh + std::sin(a) * bh * 2.1},
                 0.012);
      }
      break;
  }
  if (b.legs) {
    // Three points per leg: hip inside the body, ankle, and a toe pointing forward.
    f.limb({bw * 0.1, bh * 0.6, bw * 0.05, bh * 1.9, bw * 0.35, bh * 2.0}, 0.022);
    f.limb({-bw * 0.25, bh * 0.6, -bw * 0.3, bh * 1.9, -bw * 0.0, bh * 2.0}, 0.022);
  }
  f.ellipse(0, 0, bw, bh, b.tilt);
  double hx = bw * 0.85, hy = -bh * 0.85;
  if (b.neck > 0) {
    // The head is lifted by the neck length above the top of the body. With bodyH 0.22 and neck
    // 0.22 its centre is at y -0.33.
    const double ex = bw * 0.95, ey = -bh - b.neck;
    f.curve({bw * 0.6, -bh * 0.3, bw * 1.4, -bh * 0.9, bw * 0.3, ey + b.neck * 0.4, ex, ey}, b.headR * 0.9);
    // The parts below follow the new position; without this the head would stay on the body beside
    // an empty neck.
    hx = ex, hy = ey;
  }
  const double hr = b.headR;
  if (b.crest) f.poly({hx - hr * 0.2, hy - hr * 0.7, hx - hr * 0.9, hy - hr * 1.8, hx + hr * 0.3, hy - hr * 0.8});
  if (b.comb) {
    // Three overlapping bumps on top of the head, followed by one small lobe hanging under the
    // beak.
    for (int i = 0; i < 3; ++i) f.ellipse(hx - hr * 0.4 + i * hr * 0.4, hy - hr * 0.95, hr * 0.28, hr * 0.35);
    f.ellipse(hx + hr * 0.55, hy + hr * 0.95, hr * 0.2, hr * 0.35);
  }
  f.ellipse(hx, hy, hr, hr);
  if (b.hooked) {
    // The hook is a thick curve bending down over the front of the head, so it is outlined like a
    // limb.
    f.curve({hx + hr * 0.7, hy - hr * 0.45, hx + hr * 1.7, hy - hr * 0.5, hx + hr * 1.8, hy + hr * 0.3, hx + hr * 1.4,
             hy + hr * 0.6},
            0.03);
  } else {
    f.poly({hx + hr * 0.8, hy - hr * 0.3, hx + hr * 0.8 + b.beak, hy + hr * 0.05, hx + hr * 0.8, hy + hr * 0.35});
  }
  // The wing as an ink line over the body.
  f.detail({bw * 0.45, -bh * 0.35, bw * 0.1, bh * 0.6, -bw * 0.5, bh * 0.5, -bw * 0.95, bh * 0.15}, 0.016);
  f.eye(hx + hr * 0.3, hy - hr * 0.15, 0.017);
}

// A front view built from fixed coordinates and symmetric about x = 0, which is why
// drawCreatureEmblem never needs to flip it.
void owl(Figure& f) {
  f.limb({-0.05, 0.3, -0.06, 0.38}, 0.03);
  f.limb({0.05, 0.3, 0.06, 0.38}, 0.03);
  f.ellipse(0, 0.1, 0.19, 0.25);
  f.poly({-0.15, -0.22, -0.2, -0.4, -0.06, -0.28});
  f.poly({0.15, -0.22, 0.2, -0.4, 0.06, -0.28});
  f.ellipse(0, -0.2, 0.17, 0.14);
  for (double x : {-0.075, 0.075}) {
    // The upper half of the ring round the eye; the next line closes it from below.
    f.detail({x - 0.05, -0.2, x - 0.05, -0.25, x + 0.05, -0.25, x + 0.05, -0.2}, 0.012);
    f.detail({x - 0.05, -0.2, x - 0.05, -0.15, x + 0.05, -0.15, x + 0.05, -0.2}, 0.012);
    f.eye(x, -0.2, 0.022);
  }
  // A short narrow arc for the beak, followed by two wider ones that mark the breast feathers.
  f.detail({-0.012, -0.16, -0.01, -0.12, 0.01, -0.12, 0.012, -0.16}, 0.014);
  f.detail({-0.1, 0.05, -0.05, 0.12, 0.05, 0.12, 0.1, 0.05}, 0.012);
  f.detail({-0.08, 0.15, -0.04, 0.2, 0.04, 0.2, 0.08, 0.15}, 0.012);
}

// --- water, crawling and small creatures ---

void fish(Figure& f, bool shark) {
  // The shark has its own slimmer set of shapes and returns early, so the two fish share no
  // geometry.
  if (shark) {
    f.poly({-0.3, 0, -0.48, -0.16, -0.42, 0, -0.47, 0.12});
    f.poly({-0.02, -0.08, 0.06, -0.3, 0.14, -0.08});
    f.poly({0.05, 0.06, -0.02, 0.2, 0.14, 0.07});
    f.ellipse(0, 0, 0.36, 0.1);
    f.ellipse(0.28, -0.01, 0.12, 0.07, -0.1);
    // Three gill lines, each 0.03 further forward than the one before.
    for (int i = 0; i < 3; ++i) f.detail({0.12 + i * 0.03, -0.04, 0.11 + i * 0.03, 0, 0.11 + i * 0.03, 0.02, 0.12 + i * 0.03, 0.05}, 0.01);
    f.eye(0.3, -0.03, 0.014);
    return;
  }
  // The tail's point lies at x -0.24, inside the body that reaches to -0.3, so both merge.
  f.poly({-0.24, 0, -0.44, -0.17, -0.4, 0, -0.44, 0.17});
  f.poly({-0.08, -0.13, 0.02, -0.26, 0.12, -0.12});
  f.poly({-0.05, 0.12, -0.1, 0.22, 0.05, 0.13});
  f.ellipse(0, 0, 0.3, 0.16);
  f.detail({0.14, -0.1, 0.1, -0.03, 0.1, 0.03, 0.14, 0.1}, 0.012);
  f.eye(0.2, -0.04, 0.02);
}

void snake(Figure& f, bool hood) {
  // The whole body is one thick stroke of two cubic segments, and it ends where the head ellipse
  // covers it.
  f.curve({-0.38, 0.22, -0.2, -0.05, -0.15, 0.4, 0.05, 0.2, 0.15, 0.1, 0.1, -0.1, 0.2, -0.18}, 0.08);
  // The hood is taller than it is wide and sits just behind the head, so it shows above and below
  // it.
  if (hood) f.ellipse(0.2, -0.2, 0.09, 0.13);
  f.ellipse(0.26, -0.22, 0.08, 0.055, 0.2);
  // The tongue is a detail, so it stays a thin ink line with no white core and takes no part in
  // the fit.
  f.detail({0.33, -0.2, 0.37, -0.19, 0.39, -0.17, 0.42, -0.18}, 0.01);
  f.eye(0.28, -0.24, 0.014);
}

void butterfly(Figure& f, bool moth) {
  // Radii of the upper and lower wings. The moth's upper wings are wider than tall, the
  // butterfly's are taller than wide.
  const double big = moth ? 0.2 : 0.17, small = moth ? 0.12 : 0.13;
  for (int side = -1; side <= 1; side += 2) {
    // Multiplying both x and the rotation by side mirrors the wing; leaving the rotation alone
    // would tilt both wings the same way.
    f.ellipse(side * 0.16, -0.1, big, moth ? 0.16 : 0.22, side * 0.5);
    f.ellipse(side * 0.13, 0.15, small, moth ? 0.1 : 0.15, -side * 0.5);
    f.detail({side * 0.02, -0.2, side * 0.05, -0.35, side * 0.1, -0.38, side * 0.13, -0.34}, 0.012);
    // eye() is just an ink disc, and here it makes the spots on the wings.
    f.eye(side * 0.19, -0.1, 0.035);
    f.eye(side * 0.14, 0.16, 0.02);
  }
  f.ellipse(0, 0, 0.04, 0.24);
  // A thick ink line inside the white body ellipse gives the body a dark core.
  f.detail({0, -0.2, 0, -0.1, 0, 0.1, 0, 0.2}, 0.035);
}

// Top view: head, thorax and abdomen with six legs; a bee adds wings and stripes, a beetle a split shell.
void insect(Figure& f, int kind) {
  // Any kind other than 0, 1 or 2 gives a plain insect with no wings, stripes or shell;
  // drawCreatureEmblem uses 3 for that. The head points to the right.
  const bool ant = kind == 0, bee = kind == 1, beetle = kind == 2;
  const double abdomen = ant ? 0.13 : 0.16;
  for (int side = -1; side <= 1; side += 2)
    for (int l = 0; l < 3; ++l)
      f.limb({(l - 1) * 0.07, 0, (l - 1) * 0.1, side * 0.15, (l - 1) * 0.16, side * 0.24}, 0.022);
  // Wings are shapes, not details, so they widen the silhouette and count towards the fit.
  if (bee)
    for (int side = -1; side <= 1; side += 2) f.ellipse(-0.05, side * 0.17, 0.16, 0.08, side * 0.5);
  // The beetle's abdomen has a half length of 0.16 * 1.2 = 0.192 and so reaches back to x -0.392,
  // just past the end of the shell line drawn below.
  f.ellipse(-0.2, 0, abdomen * (beetle ? 1.2 : 1.0), abdomen * (ant ? 0.75 : 0.85));
  f.ellipse(0, 0, ant ? 0.06 : 0.09, ant ? 0.05 : 0.08);
  f.ellipse(0.14, 0, 0.065, 0.06);
  for (int side = -1; side <= 1; side += 2) f.limb({0.17, side * 0.03, 0.26, side * 0.1, 0.3, side * 0.08}, 0.016);
  if (bee)
    for (double x : {-0.15, -0.23}) f.detail({x, -0.12, x - 0.02, -0.04, x - 0.02, 0.04, x, 0.12}, 0.025);
  if (beetle) f.detail({-0.05, 0, -0.15, 0, -0.25, 0, -0.38, 0}, 0.012);
  f.eye(0.17, -0.03, 0.013);
  f.eye(0.17, 0.03, 0.013);
}

void spider(Figure& f) {
  for (int side = -1; side <= 1; side += 2)
    for (int l = 0; l < 4; ++l) {
      // The four legs of a side leave at 0.5, 1.2, 1.9 and 2.6 radians, spreading from front to
      // back.
      const double a = 0.5 + l * 0.7;
      const double kx = std::cos(a) * 0.24, ky = side * std::sin(a) * 0.24;
      // The knee is pulled 0.08 towards the body's axis, which bends the leg. For the second leg,
      // the knee is at about (0.13, 0.14) and the foot at (0.17, 0.35).
      f.limb({0.04, 0, kx + 0.04, ky - side * 0.08, kx * 1.5 + 0.04, ky * 1.55}, 0.022);
    }
  f.ellipse(-0.12, 0, 0.15, 0.13);
  f.ellipse(0.08, 0, 0.08, 0.07);
  f.eye(0.13, -0.025, 0.014);
  f.eye(0.13, 0.025, 0.014);
}

void snail(Figure& f) {
  // The foot and the raised front of the body form one polygon, and the shell ellipse overlaps its
  // top edge.
  f.poly({-0.38, 0.2, 0.28, 0.2, 0.34, 0.12, 0.3, -0.04, 0.22, -0.04, 0.2, 0.1, -0.3, 0.12});
  f.limb({0.26, -0.02, 0.3, -0.18}, 0.02);
  f.limb({0.3, 0.0, 0.38, -0.14}, 0.02);
  f.ellipse(-0.06, -0.04, 0.21, 0.2);
  // Two curve segments wind outwards from the shell's centre to suggest the spiral.
  f.detail({-0.06, -0.04, 0.06, -0.1, 0.02, -0.2, -0.08, -0.18, -0.18, -0.16, -0.2, 0.04, -0.05, 0.1}, 0.014);
  // The eye sits on the tip of the first stalk and must move with it.
  f.eye(0.3, -0.18, 0.014);
}

void worm(Figure& f) {
  f.curve({-0.4, 0.1, -0.25, -0.15, -0.1, 0.25, 0.05, 0.05, 0.15, -0.08, 0.28, -0.1, 0.38, -0.04}, 0.08);
  // Four short ring marks at x -0.28, -0.14, 0 and 0.14. They stay at a fixed height and do not
  // follow the curve of the body.
  for (int i = 0; i < 4; ++i) {
    const double x = -0.28 + i * 0.14;
    f.detail({x, 0.0, x + 0.01, 0.03, x + 0.02, 0.05, x + 0.03, 0.08}, 0.01);
  }
  f.eye(0.36, -0.06, 0.014);
}

void frog(Figure& f) {
  for (int side = -1; side <= 1; side += 2) {
    // The hind leg goes out, up to the knee, and down again to a foot pointing outwards.
    f.limb({side * 0.18, 0.1, side * 0.34, -0.02, side * 0.38, 0.16, side * 0.46, 0.18}, 0.05);
    f.limb({side * 0.08, 0.12, side * 0.12, 0.24, side * 0.18, 0.25}, 0.035);
  }
  f.ellipse(0, 0.06, 0.26, 0.15);
  // The two bumps stick out over the top of the body and carry the eyes drawn at the end.
  f.ellipse(-0.1, -0.08, 0.08, 0.08);
  f.ellipse(0.1, -0.08, 0.08, 0.08);
  f.detail({-0.12, 0.08, -0.05, 0.13, 0.05, 0.13, 0.12, 0.08}, 0.014);
  f.eye(-0.1, -0.09, 0.03);
  f.eye(0.1, -0.09, 0.03);
}

void crab(Figure& f) {
  for (int side = -1; side <= 1; side += 2) {
    // Each further leg starts lower and ends lower and wider, so the three spread apart like a
    // fan.
    for (int l = 0; l < 3; ++l)
      f.limb({side * 0.1, 0.06 + l * 0.03, side * (0.28 + l * 0.02), 0.08 + l * 0.07, side * (0.34 + l * 0.02), 0.2 + l * 0.05}, 0.022);
    f.limb({side * 0.14, -0.02, side * 0.26, -0.16}, 0.035);
    f.ellipse(side * 0.29, -0.24, 0.09, 0.07, side * 0.5);
    f.limb({side * 0.05, -0.06, side * 0.07, -0.16}, 0.016);
  }
  f.ellipse(0, 0.05, 0.22, 0.13);
  // Marks the gap of the pincers on the right claw; the next line is the same with x negated.
  f.detail({0.3, -0.24, 0.34, -0.26, 0.36, -0.3, 0.38, -0.3}, 0.012);
  f.detail({-0.3, -0.24, -0.34, -0.26, -0.36, -0.3, -0.38, -0.3}, 0.012);
  // The eyes sit at the ends of the stalks drawn in the loop above.
  f.eye(-0.07, -0.17, 0.022);
  f.eye(0.07, -0.17, 0.022);
}

void lizard(Figure& f) {
  // The tail curls to one side, so this top view is not symmetric and can be mirrored for variety.
  f.curve({-0.16, 0, -0.3, 0.02, -0.36, 0.16, -0.26, 0.26}, 0.04);
  for (int side = -1; side <= 1; side += 2)
    for (double x : {0.1, -0.1}) f.limb({x, side * 0.04, x + 0.03, side * 0.13, x + 0.09, side * 0.15}, 0.028);
  f.ellipse(0, 0, 0.19, 0.065);
  f.ellipse(0.23, 0, 0.085, 0.055);
  f.eye(0.26, -0.025, 0.012);
  f.eye(0.26, 0.025, 0.012);
}

// The drawable creatures and the names that call for them.
struct Creature {
  // The key that drawCreatureEmblem and quadOf compare against. A new key needs a branch there
  // too, since an unknown one throws only when it is drawn.
  const char* emblem;
  std::vector<const char*> names;
};

// The single table behind badgeEmblemOf, built on the first call. Names are upper case and many
// share a drawing, so adding a synonym takes only another entry in a list.
const std::vector<Creature>& creatures() {
  static const std::vector<Creature> list = {
      {"ant", {"ANT", "ANTS"}},
      {"bee", {"BEE", "DRONE", "WASP", "HORNET", "BUMBLEBEE"}},
      {"insect", {"INSECT", "BUG", "BEDBUG", "CRICKET", "LOCUST", "FLEA", "LOUSE", "MOSQUITO", "GNAT", "FLY", "TERMITE",
                  "GRASSHOPPER", "COCKROACH", "ROACH", "TICK", "MITE"}},
      {"beetle", {"BEETLE", "LADYBUG", "WEEVIL", "SCARAB"}},
      {"butterfly", {"BUTTERFLY"}},
      {"moth", {"MOTH"}},
      {"spider", {"SPIDER", "TARANTULA", "SCORPION"}},
      {"snail", {"SNAIL", "SLUG"}},
      {"worm", {"WORM", "MAGGOT", "LARVA", "LEECH", "CATERPILLAR", "GRUB", "EARTHWORM", "TADPOLE"}},
      {"snake", {"SNAKE", "SERPENT", "PYTHON", "VIPER", "ADDER", "BOA", "RATTLESNAKE"}},
      {"cobra", {"COBRA"}},
      {"fish", {"FISH", "SALMON", "TROUT", "COD", "CARP", "TUNA", "HERRING", "MINNOW", "PERCH", "PIKE", "EEL"}},
      {"shark", {"SHARK", "DOLPHIN", "WHALE"}},
      {"frog", {"FROG", "TOAD", "BULLFROG"}},
      {"crab", {"CRAB", "LOBSTER"}},
      {"lizard", {"LIZARD", "REPTILE", "GECKO", "IGUANA", "CROCODILE", "ALLIGATOR"}},
      {"bird", {"BIRD", "PIGEON", "DOVE", "SPARROW", "JACKDAW", "MAGPIE", "BLUEBIRD", "ANI", "NESTLING", "ROBIN", "CROW",
                "RAVEN", "FINCH", "STARLING", "WREN", "LARK", "THRUSH", "BLACKBIRD"}},
      {"raptor", {"HAWK", "FALCON", "EAGLE", "VULTURE", "BUZZARD", "CONDOR", "KITE"}},
      {"hen", {"HEN", "ROOSTER", "CHICK", "POULTRY", "FOWL", "TURKEY", "PHEASANT", "CHICKEN", "COCK", "QUAIL"}},
      {"swan", {"SWAN", "GOOSE", "DUCK", "GANDER", "HERON", "CRANE", "STORK"}},
      {"owl", {"OWL"}},
      {"peacock", {"PEACOCK"}},
      {"parrot", {"PARROT", "PARAKEET", "MACAW"}},
      {"horse", {"HORSE", "PONY", "COLT", "MARE", "FILLY", "GELDING", "CHARGER", "BRONCO", "BRONCHO", "STALLION", "FOAL",
                 "STEED", "MUSTANG", "ZEBRA"}},
      {"donkey", {"DONKEY", "MULE", "BURRO", "ASS"}},
      {"dog", {"DOG", "HOUND", "PUPPY", "PUP", "TERRIER", "SPANIEL", "BEAGLE", "BULLDOG", "COLLIE", "CUR", "POODLE", "MUTT"}},
      {"wolf", {"WOLF", "COYOTE", "JACKAL", "DINGO"}},
      {"fox", {"FOX", "VIXEN"}},
      {"cat", {"CAT", "KITTEN", "KITTY", "TOMCAT"}},
      {"lion", {"LION", "LIONESS"}},
      {"bigcat", {"PANTHER", "CHEETAH", "BOBCAT", "TIGER", "LEOPARD", "JAGUAR", "LYNX", "COUGAR", "PUMA"}},
      {"cow", {"COW", "CALF", "BULL", "OX", "STEER", "HEIFER", "CATTLE"}},
      {"bison", {"BUFFALO", "BISON", "YAK"}},
      {"sheep", {"SHEEP", "LAMB", "RAM", "EWE"}},
      {"goat", {"GOAT", "KID", "IBEX"}},
      {"pig", {"PIG", "BOAR", "HOG", "SOW", "PIGLET", "SWINE"}},
      {"deer", {"DEER", "CARIBOU", "ANTELOPE", "ELK", "MOOSE", "REINDEER", "STAG", "DOE", "FAWN", "GAZELLE"}},
      {"elephant", {"ELEPHANT", "MAMMOTH"}},
      {"rhino", {"RHINO", "RHINOCEROS"}},
      {"camel", {"CAMEL", "LLAMA", "DROMEDARY"}},
      {"mouse", {"MOUSE", "RAT", "POSSUM", "OPOSSUM", "HAMSTER", "MOLE", "SHREW", "GERBIL"}},
      {"rabbit", {"RABBIT", "HARE", "BUNNY"}},
      {"squirrel", {"SQUIRREL", "CHIPMUNK"}},
      {"monkey", {"MONKEY", "APE", "BABOON", "CHIMP", "CHIMPANZEE", "GORILLA", "LEMUR"}},
  };
  return list;
}

// Body width and height, leg length and width, neck length and angle, head radius and snout length.
Quad proportions(double bodyW, double bodyH, double legLen, double legW, double neck, double neckUp, double headR,
                 double snout) {
  // Ears, tail, horns and the extra flags keep the defaults of Quad: pointy ears, a hanging tail
  // and nothing else.
  Quad q;
  q.bodyW = bodyW, q.bodyH = bodyH, q.legLen = legLen, q.legW = legW;
  q.neck = neck, q.neckUp = neckUp, q.headR = headR, q.snout = snout;
  return q;
}

// Picks measurements and features for one animal. Each branch calls proportions first because the
// assignment replaces the whole of q; features set before it would be lost.
Quad quadOf(const std::string& emblem, int variant) {
  using Q = Quad;
  Quad q;
  if (emblem == "horse" || emblem == "donkey") {
    q = proportions(0.5, 0.22, 0.26, 0.05, 0.2, 1.05, 0.075, 0.07);
    q.tail = emblem == "horse" ? Q::Thick : Q::Hanging;
    q.ears = emblem == "horse" ? Q::Pointy : Q::Long;
  } else if (emblem == "dog" || emblem == "wolf" || emblem == "fox") {
    q = proportions(0.42, 0.2, emblem == "fox" ? 0.13 : 0.18, 0.055, 0.1, 0.8, 0.09, emblem == "dog" ? 0.06 : 0.085);
    // Every third dog gets hanging ears, for example variants 1, 4 and 7. Variant 1 also faces
    // left and variant 4 faces right.
    q.ears = emblem == "dog" && variant % 3 == 1 ? Q::Droopy : Q::Pointy;
    q.tail = emblem == "dog" ? Q::LongUp : emblem == "fox" ? Q::Bushy : Q::Thick;
  } else if (emblem == "cat" || emblem == "lion" || emblem == "bigcat") {
    q = proportions(emblem == "cat" ? 0.4 : 0.5, 0.18, 0.17, 0.045, 0.06, 1.0, 0.09, emblem == "lion" ? 0.05 : 0.02);
    q.ears = emblem == "lion" ? Q::Round : Q::Pointy;
    q.tail = emblem == "lion" ? Q::Hanging : Q::LongUp;
    q.mane = emblem == "lion";
  } else if (emblem == "cow" || emblem == "bison") {
    const bool bison = emblem == "bison";
    // The negative neck angle carries the bison's head below its neck root, while the cow's is
    // raised slightly.
    q = proportions(0.52, bison ? 0.28 : 0.26, 0.16, 0.06, 0.06, bison ? -0.4 : 0.3, 0.09, 0.05);
    q.ears = Q::Round, q.horns = Q::Cow, q.hump = bison;
  } else if (emblem == "sheep") {
    q = proportions(0.46, 0.26, 0.14, 0.045, 0.06, 0.6, 0.08, 0.04);
    q.ears = Q::Round, q.tail = Q::NoTail, q.fluffy = true;
  } else if (emblem == "goat") {
    q = proportions(0.42, 0.2, 0.18, 0.05, 0.12, 1.0, 0.075, 0.05);
    q.horns = Q::Back, q.tail = Q::Puff;
  } else if (emblem == "pig") {
    // A neck of 0 makes quadruped put the head straight onto the body, so the angle has no effect.
    q = proportions(0.5, 0.28, 0.1, 0.06, 0, 0, 0.11, 0.05);
    q.tail = Q::Curl;
  } else if (emblem == "deer") {
    q = proportions(0.42, 0.18, 0.28, 0.035, 0.18, 1.15, 0.07, 0.06);
    q.horns = Q::Antlers, q.tail = Q::Puff;
  } else if (emblem == "elephant") {
    // A snout of 0 leaves out the muzzle, and the trunk takes its place.
    q = proportions(0.56, 0.34, 0.16, 0.11, 0, 0, 0.14, 0);
    q.ears = Q::Flap, q.trunk = true;
  } else if (emblem == "rhino") {
    q = proportions(0.56, 0.3, 0.13, 0.09, 0.04, 0, 0.11, 0.08);
    q.horns = Q::Nose;
  } else if (emblem == "camel") {
    q = proportions(0.44, 0.2, 0.28, 0.04, 0.2, 0.9, 0.07, 0.06);
    q.ears = Q::Round, q.hump = true;
  } else if (emblem == "mouse") {
    q = proportions(0.34, 0.2, 0.05, 0.04, 0, 0, 0.09, 0.06);
    q.ears = Q::Round, q.tail = Q::Thin;
  } else if (emblem == "rabbit") {
    q = proportions(0.32, 0.24, 0.06, 0.06, 0.02, 0.8, 0.1, 0.03);
    q.ears = Q::Long, q.tail = Q::Puff;
  } else if (emblem == "squirrel") {
    q = proportions(0.3, 0.2, 0.07, 0.045, 0.03, 0.8, 0.09, 0.03);
    q.tail = Q::Bushy;
  } else if (emblem == "monkey") {
    q = proportions(0.36, 0.2, 0.2, 0.04, 0.05, 0.9, 0.1, 0.03);
    q.ears = Q::Round, q.tail = Q::LongUp;
  } else {
    // drawCreatureEmblem sends every key it does not recognise here, so a misspelt emblem ends in
    // this exception, not in an empty badge.
    throw std::runtime_error("no drawing for the emblem " + emblem);
  }
  return q;
}

}  // namespace

std::string badgeEmblemOf(const std::string& name) {
  static const std::map<std::string, std::string> byName = [] {
    std::map<std::string, std::string> m;
    // emplace keeps an existing entry, so if a name were listed twice the earlier creature would
    // win.
    for (const Creature& c : creatures())
      for (const char* n : c.names) m.emplace(n, c.emblem);
    return m;
  }();
  // The match is exact and depends on case: "COLT" gives "horse", while "Colt" gives an empty
  // string, the sign that there is no emblem.
  auto it = byName.find(name);
  return it == byName.end() ? std::string() : it->second;
}

// Builds the figure in its own units and lets Figure::draw fit it into the box. variant selects
// small differences and the facing direction, so the same arguments always give the same picture.
void drawCreatureEmblem(cairo_t* cr, const std::string& emblem, double cx, double cy, double size, int variant) {
  Figure f;
  BirdShape b;
  // The keys are tested one by one. For "insect" an even variant borrows the beetle and an odd one
  // draws the plain insect.
  if (emblem == "ant") insect(f, 0);
  else if (emblem == "bee") insect(f, 1);
  else if (emblem == "beetle") insect(f, 2);
  else if (emblem == "insect") insect(f, 2 + variant % 2);
  else if (emblem == "butterfly" || emblem == "moth") butterfly(f, emblem == "moth");
  else if (emblem == "spider") spider(f);
  else if (emblem == "snail") snail(f);
  else if (emblem == "worm") worm(f);
  else if (emblem == "snake" || emblem == "cobra") snake(f, emblem == "cobra");
  else if (emblem == "fish" || emblem == "shark") fish(f, emblem == "shark");
  else if (emblem == "frog") frog(f);
  else if (emblem == "crab") crab(f);
  else if (emblem == "lizard") lizard(f);
  else if (emblem == "owl") owl(f);
  else if (emblem == "bird" || emblem == "raptor" || emblem == "hen" || emblem == "swan" || emblem == "peacock" ||
           emblem == "parrot") {
    // Each line changes only what differs from the BirdShape defaults. Here variants 2, 5, 8 and
    // so on get a crest.
    if (emblem == "bird") b.crest = variant % 3 == 2;
    if (emblem == "raptor") b.hooked = true, b.bodyW = 0.4, b.tail = BirdShape::Long, b.headR = 0.085;
    if (emblem == "hen") b.comb = true, b.bodyH = 0.3, b.tail = BirdShape::Up, b.beak = 0.05;
    // With no legs the body rests as if on water, and a tilt of 0 keeps it level.
    if (emblem == "swan") b.neck = 0.22, b.legs = false, b.bodyW = 0.46, b.headR = 0.07, b.tilt = 0;
    if (emblem == "peacock") b.tail = BirdShape::Fan, b.crest = true, b.headR = 0.07;
    // The strong tilt sets the parrot nearly upright, and odd variants add a crest.
    if (emblem == "parrot") b.hooked = true, b.tail = BirdShape::Long, b.tilt = -0.9, b.crest = variant % 2 == 1;
    bird(f, b);
  } else {
    quadruped(f, quadOf(emblem, variant));
  }
  // Symmetric top views stay as they are; the others face left for every other badge of their kind.
  const bool symmetric = emblem == "butterfly" || emblem == "moth" || emblem == "frog" || emblem == "crab" || emblem == "owl";
  // Figures are drawn facing right, so variant 0 keeps that direction and variant 1 is mirrored.
  f.draw(cr, cx, cy, size, !symmetric && variant % 2 == 1);
}

}  // namespace assetgen
