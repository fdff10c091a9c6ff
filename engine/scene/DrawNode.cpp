/*
 * Records shapes as primitives in node space and turns them into triangles anew on each draw. The
 * draw calls only append to the list; draw walks it in order, tints each colour with the node's
 * displayed colour and opacity, builds a convex outline and hands it to fillConvex. Thick lines
 * and polygon borders share one outline builder, capsule. Since the recorded shapes are never
 * altered by drawing, a change of node colour, opacity or transform shows without recording them
 * again.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Clamps each float channel to 0..1, then scales it by the node's displayed value and rounds. Red
// 0.5 under displayed red 255 gives 127.5, stored as 128; alpha 0.5 under opacity 100 gives 50.
Color4B tint(const Color4F& c, const Color3B& displayed, uint8_t opacity) {
    auto channel = [](float v, float k) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * k)); };
    return {channel(c.r, displayed.r), channel(c.g, displayed.g), channel(c.b, displayed.b), channel(c.a, opacity)};
}

// Enough sides that the outline stays smooth at the radius drawn.
int arcSegments(float radius) { return std::clamp(int(radius * 0.5f) + 12, 12, 96); }

// A convex polygon as a triangle fan (in node space, mapped through the transform).
void fillConvex(DrawList& list, const AffineTransform& t, const std::vector<Vec2>& points, const Color4B& color) {
    // Fewer than three points enclose no area, and the unsigned loop bound below relies on indices
    // starting from a real first point.
    if (points.size() < 3 || color.a == 0) return;
    std::vector<Vertex> vertices;
    vertices.reserve(points.size());
    for (const Vec2& p : points) vertices.push_back({t.apply(p), color, {}});
    std::vector<uint32_t> indices;
    // Each triangle shares point 0: four points give 0,1,2 and 0,2,3. A concave outline would be
    // filled outside its edges.
    for (uint32_t i = 1; i + 1 < points.size(); ++i) indices.insert(indices.end(), {0, i, i + 1});
    list.addTriangles(nullptr, BlendMode::Normal, vertices.data(), vertices.size(), indices.data(), indices.size());
}

// Both ends are included, so this adds segments + 1 points. The count must be above zero because
// it is the divisor.
void appendArc(std::vector<Vec2>& out, const Vec2& c, float r, float from, float to, int segments) {
    for (int i = 0; i <= segments; ++i) {
        float a = from + (to - from) * float(i) / float(segments);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

// A rectangle of half-thickness r along a->b (square ends), or with half-disc caps.
std::vector<Vec2> capsule(const Vec2& a, const Vec2& b, float r, bool roundCaps) {
    Vec2 d = b - a;
    float len = d.length();
    // Coincident ends have no direction, so angle 0 is used; with round caps the result is then a
    // full disc.
    float angle = len > 0 ? std::atan2(d.y, d.x) : 0;
    std::vector<Vec2> out;
    if (roundCaps) {
        // Each cap takes half the sides of a full circle: radius 20 gives 22 sides, so 11 steps
        // and 12 points per cap.
        int n = std::max(6, arcSegments(r) / 2);
        // The cap at b sweeps the half turn facing away from a, and the cap at a carries on from
        // there. The jumps between the caps form the two straight sides, keeping the outline
        // convex and in one direction.
        appendArc(out, b, r, angle - kPi / 2, angle + kPi / 2, n);
        appendArc(out, a, r, angle + kPi / 2, angle + 3 * kPi / 2, n);
    } else {
        // The normal to the line, scaled to r. From (0,0) to (10,0) with r 0.5 it is (0,0.5),
        // giving corners (0,-0.5), (10,-0.5), (10,0.5) and (0,0.5).
        Vec2 n(-std::sin(angle) * r, std::cos(angle) * r);
        out = {a - n, b - n, b + n, a + n};
    }
    return out;
}
}  // namespace

DrawNode* DrawNode::create() { return createAndInit<DrawNode>(); }

bool DrawNode::init() { return Node::init(); }

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    _primitives.push_back({Primitive::Type::Dot, {position}, radius, color, 0, {}});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    _primitives.push_back({Primitive::Type::Segment, {from, to}, radius, color, 0, {}});
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // The width is captured now, so a later setLineWidth affects only lines added after it.
    _primitives.push_back({Primitive::Type::Line, {from, to}, _lineWidth / 2, color, 0, {}});
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
    Primitive p{Primitive::Type::SolidCircle, {center}, radius, color, 0, {}};
    // Keep the requested tessellation: the outline points, starting at `angle` (radians).
    unsigned n = std::max(3u, segments);
    // Stops before the full turn, so the first point is not repeated. Radius 10, angle 0 and four
    // segments give offsets (10,0), (0,10), (-10,0) and (0,-10).
    for (unsigned i = 0; i < n; ++i) {
        float a = angle + 2 * kPi * float(i) / float(n);
        p.points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    _primitives.push_back(std::move(p));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    _primitives.push_back({Primitive::Type::SolidRect, {origin, destination}, 0, color, 0, {}});
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // Two points pass: they have no fill, but the border can still draw the edge between them. The
    // vertices are copied, so the caller's array may go away afterwards.
    if (!vertices || count < 2) return;
    _primitives.push_back(
        {Primitive::Type::Polygon, std::vector<Vec2>(vertices, vertices + count), 0, fillColor, borderWidth, borderColor});
}

void DrawNode::draw(DrawList& list, const AffineTransform& t) {
    Color3B displayed = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    for (const auto& p : _primitives) {
        Color4B color = tint(p.color, displayed, opacity);
        switch (p.type) {
            case Primitive::Type::Dot: {
                std::vector<Vec2> ring;
                int n = arcSegments(p.radius);
                appendArc(ring, p.points[0], p.radius, 0, 2 * kPi, n);
                // The sweep ends where it began, so the last point repeats the first and is
                // dropped: 13 points become 12.
                ring.pop_back();
                fillConvex(list, t, ring, color);
                break;
            }
            case Primitive::Type::Segment:
            case Primitive::Type::Line:
                fillConvex(list, t, capsule(p.points[0], p.points[1], p.radius, p.type == Primitive::Type::Segment),
                           color);
                break;
            case Primitive::Type::SolidCircle:
                // Point 0 is the centre, not part of the outline, and would break the fan's convex
                // shape if left in.
                fillConvex(list, t, std::vector<Vec2>(p.points.begin() + 1, p.points.end()), color);
                break;
            case Primitive::Type::SolidRect: {
                Vec2 a = p.points[0], b = p.points[1];
                fillConvex(list, t, {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, color);
                break;
            }
            case Primitive::Type::Polygon: {
                fillConvex(list, t, p.points, color);
                if (p.borderWidth > 0) {
                    Color4B border = tint(p.borderColor, displayed, opacity);
                    // The modulo joins the last point back to the first. The border width acts as
                    // a radius, so each edge is twice that thick and centred on the outline, and
                    // the round caps fill the corners.
                    for (std::size_t i = 0; i < p.points.size(); ++i)
                        fillConvex(list, t, capsule(p.points[i], p.points[(i + 1) % p.points.size()], p.borderWidth, true),
                                   border);
                }
                break;
            }
        }
    }
}

}  // namespace engine
