#pragma once
// The line that joins the picked tiles of the letter circle and runs on to the finger. Cleared and redrawn every
// frame from its two end points and its fixed segments.
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/DrawNode.h"

// Drawing mode of the line.
enum lineTypes : int32_t {
    LINE_TYPE_SEGMENTS = 0,
    LINE_TYPE_DOTTED = 1,
    LINE_TYPE_NONE = 2,
};

// One fixed segment between two consecutive picked tiles.
struct _LineEndPoints {
    engine::Vec2 start;
    engine::Vec2 end;
};

class LineContainer : public engine::DrawNode {
public:
    static LineContainer* create();
    bool init() override;
    void update(float dt) override;

    virtual engine::Vec2 getPivot() const { return _pivot; }
    virtual void setPivot(const engine::Vec2& pivot) { _pivot = pivot; }
    virtual engine::Vec2 getTip() const { return _tip; }
    virtual void setTip(const engine::Vec2& tip) { _tip = tip; }
    virtual float getLineLength() const { return _lineLength; }
    virtual void setLineLength(float length) { _lineLength = length; }
    virtual lineTypes getLineType() const { return _lineType; }
    virtual void setLineType(lineTypes type) { _lineType = type; }

    // Drops every fixed segment; the end points and the line type stay.
    void reset() { _segments.clear(); }
    // Appends the segment from the current tip to p; the tip itself stays where it is.
    void AddLine(const engine::Vec2& p);
    // Drops the last fixed segment, if any.
    void RemoveLine();
    void SetLineColorWidth(float width, const engine::Color4F& color);

    const std::vector<_LineEndPoints>& getSegments() const { return _segments; }
    float getLineWidth() const { return _width; }
    const engine::Color4F& getLineColor() const { return _color; }

private:
    engine::Vec2 _pivot;
    engine::Vec2 _tip;
    float _lineLength = 0;
    lineTypes _lineType = LINE_TYPE_NONE;
    std::vector<_LineEndPoints> _segments;
    float _width = 20;
    engine::Color4F _color;
    int32_t _dashLength = 10;
    int32_t _gapLength = 10;
};
