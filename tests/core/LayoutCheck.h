#pragma once
// The layout check that every screen and popup gets: each text and button lies inside its frame and inside the
// visible part of the window, and none covers another. Boxes are taken in world space; a text widget with a
// fixed area counts only the lines it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace layoutcheck {

inline engine::Rect worldBox(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A text widget with a fixed area draws its lines from the area's top; the rest of the area stays empty.
inline engine::Rect drawnText(engine::Node* node) {
    engine::Rect box = worldBox(node);
    auto* text = dynamic_cast<engine::ui::Text*>(node);
    if (!text || text->getTextAreaSize().height <= 0) return box;
    engine::Label* label = text->getVirtualRenderer();
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
    float height = label->getStringNumLines() * label->getLineHeight() * node->getScaleY();
    return engine::Rect(box.getMinX(), box.getMaxY() - height, box.size.width, height);
}

inline bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float e = 0.5f;
    return inner.getMinX() >= outer.getMinX() - e && inner.getMaxX() <= outer.getMaxX() + e &&
           inner.getMinY() >= outer.getMinY() - e && inner.getMaxY() <= outer.getMaxY() + e;
}

inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

inline std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ") " +
           std::to_string(r.size.width) + " x " + std::to_string(r.size.height);
}

// The part of the window that is shown.
inline engine::Rect visible() {
    engine::Director* director = engine::Director::getInstance();
    return engine::Rect(director->getVisibleOrigin().x, director->getVisibleOrigin().y,
                        director->getVisibleSize().width, director->getVisibleSize().height);
}

using Parts = std::vector<std::pair<std::string, engine::Node*>>;

// Every part inside `outer` (the visible window when null) and inside the visible window, none overlapping
// another.
inline void expectLaidOut(const Parts& parts, engine::Node* outer = nullptr) {
    const engine::Rect window = visible();
    const engine::Rect frame = outer ? worldBox(outer) : window;
    EXPECT_TRUE(inside(frame, window)) << "frame " << describe(frame) << " window " << describe(window);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_NE(parts[i].second, nullptr) << parts[i].first;
        const engine::Rect box = drawnText(parts[i].second);
        EXPECT_TRUE(inside(box, frame)) << parts[i].first << " " << describe(box) << " frame " << describe(frame);
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(box, drawnText(parts[j].second)))
                << parts[i].first << " " << describe(box) << " / " << parts[j].first << " "
                << describe(drawnText(parts[j].second));
    }
}

}  // namespace layoutcheck
