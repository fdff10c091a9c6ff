#pragma once
// Dots, thick segments with round ends, lines, circles, rectangles and polygons in node space. Primitives stay
// until clear(); a node that clears and redraws in its update shows exactly that frame's drawing.
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    struct Primitive {
        enum class Type { Dot, Segment, Line, SolidCircle, SolidRect, Polygon };
        Type type;
        std::vector<Vec2> points;  // Dot: centre; SolidCircle: centre, then the outline; Segment / Line: ends; SolidRect: two corners
        float radius = 0;          // Dot, SolidCircle; Segment: half the thickness; Line: half the line width
        Color4F color;             // fill
        float borderWidth = 0;     // Polygon
        Color4F borderColor;       // Polygon
    };

    static DrawNode* create();
    bool init() override;

    void clear() { _primitives.clear(); }
    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // 2 x radius thick, with round caps.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // The line width thick, square ends.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);

    // In drawing order, node space.
    const std::vector<Primitive>& getPrimitives() const { return _primitives; }

    void draw(DrawList& list, const AffineTransform& transform) override;

private:
    std::vector<Primitive> _primitives;
    float _lineWidth = 1;
};

}  // namespace engine
