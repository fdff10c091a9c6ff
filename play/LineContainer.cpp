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

void LineContainer::update(float) { clear(); }
