#include "play/LineContainer.h"

#include "engine/base/Ref.h"

LineContainer* LineContainer::create() { return engine::createAndInit<LineContainer>(); }

bool LineContainer::init() {
    if (!engine::DrawNode::init()) return false;
    _dashLength = 10;
    _gapLength = 10;
    _lineType = LINE_TYPE_NONE;
    _segments.clear();
    scheduleUpdate();
    return true;
}

void LineContainer::AddLine(const engine::Vec2& p) { _segments.push_back({_tip, p}); }

void LineContainer::RemoveLine() {
    if (!_segments.empty()) _segments.pop_back();
}

void LineContainer::SetLineColorWidth(float width, const engine::Color4F& color) {
    _width = width;
    _color = color;
}

// Rebuilt every frame from the end points and the fixed segments, so the drawing always matches the swipe.
void LineContainer::update(float) {
    clear();
    switch (_lineType) {
        case LINE_TYPE_SEGMENTS:
            setLineWidth(_width);
            for (const _LineEndPoints& segment : _segments) drawSegment(segment.start, segment.end, _width, _color);
            drawSegment(_tip, _pivot, _width, _color);
            break;
        case LINE_TYPE_DOTTED: {
            const engine::Color4F white(1, 1, 1, 1);
            drawDot(_pivot, 5, white);
            const int spacing = _dashLength + _gapLength;
            const int k = spacing > 0 ? static_cast<int>(_lineLength / static_cast<float>(spacing)) : -1;
            if (k < 0) break;
            const float stepT = k > 0 ? 1.0f / static_cast<float>(k) : 0.0f;
            float t = 0;
            for (int i = 0; i <= k; ++i) {
                drawDot(_pivot + (_tip - _pivot) * t, 5, white);
                t += stepT;
            }
            break;
        }
        case LINE_TYPE_NONE:
            break;
    }
}
