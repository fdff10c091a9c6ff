#pragma once
// The layout check that every screen and popup gets: each text and button lies inside its frame and inside the
// visible part of the window, none covers another, and every text shows whole (no line past its own box, its
// plate or a clipping list). Also: a marker centred on what it marks, every widget of a popup inside its frame,
// and a toast over no button. Boxes are taken in world space; a text widget with a fixed area counts only the
// lines it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/BasePopupView.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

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

inline bool inside(const engine::Rect& inner, const engine::Rect& outer, float e = 0.5f) {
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

// Whether the node and every node above it are shown.
inline bool shown(engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getScaleX() == 0 || node->getScaleY() == 0) return false;
    return true;
}

// The label that draws a node's text: the node itself, a text widget's renderer, or none.
inline engine::Label* textOf(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label;
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) return text->getVirtualRenderer();
    return nullptr;
}

// The box a label's lines cover, in world space (its own box when it draws nothing).
inline engine::Rect linesBox(engine::Label* label) {
    const engine::TextLayout& layout = label->getLayout();
    const engine::Size box = label->getContentSize();
    if (layout.lines.empty()) return worldBox(label);
    float left = box.width, right = 0, top = box.height, bottom = 0;
    for (const engine::TextLine& line : layout.lines) {
        left = std::min(left, line.x);
        right = std::max(right, line.x + line.width);
        top = std::min(top, line.top);
        bottom = std::max(bottom, line.top + std::max(line.height, layout.lineHeight));
    }
    // The layout measures down from the box top; the node's y grows upwards.
    const engine::Vec2 a = label->convertToWorldSpace(engine::Vec2(left, box.height - bottom));
    const engine::Vec2 b = label->convertToWorldSpace(engine::Vec2(right, box.height - top));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A text shows whole: every line inside the label's own box (a box smaller than its lines cuts them), inside the
// plate it is written on (`plate`, when given), and inside every clipping list above it. A word split at a
// character because it is wider than the box counts as cut too.
inline void expectTextWhole(const std::string& name, engine::Node* node, engine::Node* plate = nullptr) {
    engine::Label* label = textOf(node);
    if (!label || !shown(label) || label->getString().empty()) return;
    const engine::Rect lines = linesBox(label);
    // A text wholly outside a clipping list above it is not shown (a switch's other state, a row scrolled away).
    for (engine::Node* up = label->getParent(); up; up = up->getParent()) {
        auto* layout = dynamic_cast<engine::ui::Layout*>(up);
        if (layout && layout->isClippingEnabled() && !overlap(lines, worldBox(layout))) return;
    }
    const engine::Size own = label->getDimensions();
    if (own.width > 0 || own.height > 0) {
        EXPECT_TRUE(inside(lines, worldBox(label))) << name << " \"" << label->getString() << "\" lines "
                                                    << describe(lines) << " box " << describe(worldBox(label));
    }
    // A plate's rim may take a sliver of the text's outline.
    if (plate) {
        EXPECT_TRUE(inside(lines, worldBox(plate), std::max(0.5f, 0.1f * label->getLineHeight())))
            << name << " \"" << label->getString() << "\" lines " << describe(lines) << " plate "
            << describe(worldBox(plate));
    }
    for (engine::Node* up = label->getParent(); up; up = up->getParent()) {
        auto* layout = dynamic_cast<engine::ui::Layout*>(up);
        if (!layout || !layout->isClippingEnabled()) continue;
        EXPECT_TRUE(inside(lines, worldBox(layout))) << name << " \"" << label->getString() << "\" lines "
                                                     << describe(lines) << " clipped by " << describe(worldBox(layout));
    }
    const std::string& text = label->getString();
    const std::vector<engine::TextLine>& drawn = label->getLayout().lines;
    for (std::size_t i = 0; i + 1 < drawn.size(); ++i) {
        const std::string end = drawn[i].text(), next = drawn[i + 1].text();
        if (end.empty() || next.empty() || end.back() == ' ' || end.back() == '-') continue;
        const std::size_t at = text.find(end + next.substr(0, 1));
        EXPECT_EQ(at, std::string::npos) << name << " \"" << text << "\" splits a word after \"" << end << "\"";
    }
}

// Every text in `root`'s shown subtree whole; with `onPlate`, a text written on its parent (centred inside the
// parent's box) stays on it, while a caption set beside its parent (a label under an icon) need not.
inline void expectTextsWhole(const std::string& name, engine::Node* root, bool onPlate) {
    if (!root || !shown(root)) return;
    std::vector<engine::Node*> open{root};
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        if (!node->isVisible()) continue;
        engine::Node* parent = node->getParent();
        if (engine::Label* label = textOf(node)) {
            const bool sized = parent && parent->getContentSize().width > 0 && parent->getContentSize().height > 0;
            const engine::Rect lines = linesBox(label);
            const bool plate = onPlate && node != root && sized &&
                               worldBox(parent).containsPoint(engine::Vec2(lines.getMidX(), lines.getMidY()));
            expectTextWhole(name, node, plate ? parent : nullptr);
        }
        for (engine::Node* child : node->getChildren()) open.push_back(child);
    }
}

// A marker (a ring, a glow, a hand) centred on the node it marks, within `tolerance` of the marked node's size.
// A particle marker's live particles must start on its centre too (not on a circle around it).
inline void expectCentredOn(const std::string& name, engine::Node* marker, engine::Node* marked,
                            float tolerance = 0.1f) {
    ASSERT_NE(marker, nullptr) << name;
    ASSERT_NE(marked, nullptr) << name;
    const engine::Rect a = worldBox(marker), b = worldBox(marked);
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(marker)) {
        EXPECT_GT(particles->getParticleCount(), 0) << name;
        const float scale = particles->getScaleX();
        for (const engine::ParticleSystem::Particle& p : particles->getParticles())
            EXPECT_LE(p.pos.length() * scale, tolerance * std::min(b.size.width, b.size.height))
                << name << " particle at " << p.pos.x << ", " << p.pos.y;
    }
    EXPECT_NEAR(a.getMidX(), b.getMidX(), tolerance * b.size.width)
        << name << " " << describe(a) << " on " << describe(b);
    EXPECT_NEAR(a.getMidY(), b.getMidY(), tolerance * b.size.height)
        << name << " " << describe(a) << " on " << describe(b);
}

// A radial particle marker's farthest particle (its outer radius and half its largest size) inside `box`.
inline void expectReachInside(const std::string& name, engine::ParticleSystem* system, const engine::Rect& box) {
    ASSERT_NE(system, nullptr) << name;
    ASSERT_EQ(system->getEmitterMode(), engine::ParticleSystem::Mode::RADIUS) << name;
    float scale = 1;
    for (engine::Node* up = system; up; up = up->getParent()) scale *= std::abs(up->getScaleX());
    const float reach = scale * (system->getStartRadius() + system->getStartRadiusVar() +
                                 (system->getStartSize() + system->getStartSizeVar()) / 2);
    const engine::Vec2 centre = system->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Rect drawn(centre.x - reach, centre.y - reach, 2 * reach, 2 * reach);
    EXPECT_TRUE(inside(drawn, box)) << name << " reaches " << describe(drawn) << " box " << describe(box);
}

// The widgets a player reads or touches in `root`'s shown subtree: texts, menu items and ui widgets with a size.
inline std::vector<engine::Node*> widgetsIn(engine::Node* root) {
    std::vector<engine::Node*> found, open;
    for (engine::Node* child : root->getChildren()) open.push_back(child);
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        if (!node->isVisible() || node->getScaleX() == 0 || node->getScaleY() == 0) continue;
        const bool widget =
            textOf(node) || dynamic_cast<engine::MenuItem*>(node) || dynamic_cast<engine::ui::Widget*>(node);
        if (widget && node->getContentSize().width > 0 && node->getContentSize().height > 0) {
            found.push_back(node);
            if (!dynamic_cast<engine::ui::Layout*>(node)) continue;  // a button's own title belongs to it
        }
        for (engine::Node* child : node->getChildren()) open.push_back(child);
    }
    return found;
}

// Every widget of a popup (texts whole) on its frame's plate, inside the rim, but those named in `outside` (a
// close button set on the frame's corner).
inline void expectWidgetsInFrame(engine::Node* frame, const std::vector<engine::Node*>& outside = {}) {
    ASSERT_NE(frame, nullptr);
    const engine::Rect whole = worldBox(frame);
    const float rim = PopupViewBase::frameRim(whole.size);
    const engine::Rect box(whole.getMinX() + rim, whole.getMinY() + rim, whole.size.width - 2 * rim,
                           whole.size.height - 2 * rim);
    // A widget that holds or is held by one named in `outside` is excused with it.
    auto related = [](engine::Node* a, engine::Node* b) {
        for (engine::Node* up = a; up; up = up->getParent())
            if (up == b) return true;
        for (engine::Node* up = b; up; up = up->getParent())
            if (up == a) return true;
        return false;
    };
    for (engine::Node* widget : widgetsIn(frame)) {
        if (std::any_of(outside.begin(), outside.end(), [&](engine::Node* o) { return o && related(widget, o); }))
            continue;
        const std::string text = widget->getShownText();
        engine::Label* label = textOf(widget);
        const engine::Rect drawn = label ? linesBox(label) : worldBox(widget);
        // A text's line box is taller than its letters: its outer tenth may lie on the rim.
        EXPECT_TRUE(inside(drawn, box, label ? std::max(0.5f, 0.1f * label->getLineHeight()) : 0.5f))
            << "widget \"" << text << "\" " << describe(drawn) << " frame " << describe(box);
        expectTextsWhole("widget \"" + text + "\"", widget, true);
    }
}

// Every part inside `outer` (the visible window when null) and inside the visible window, none overlapping
// another, and each part's texts whole (a button's or plate's title on the button or plate). When `outer` is a
// popup's frame, every widget on it also stands on its plate (the close button on its corner aside).
inline void expectLaidOut(const Parts& parts, engine::Node* outer = nullptr) {
    const engine::Rect window = visible();
    const engine::Rect frame = outer ? worldBox(outer) : window;
    EXPECT_TRUE(inside(frame, window)) << "frame " << describe(frame) << " window " << describe(window);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_NE(parts[i].second, nullptr) << parts[i].first;
        const engine::Rect box = drawnText(parts[i].second);
        EXPECT_TRUE(inside(box, frame)) << parts[i].first << " " << describe(box) << " frame " << describe(frame);
        expectTextsWhole(parts[i].first, parts[i].second, parts[i].second->getContentSize().width > 0);
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(box, drawnText(parts[j].second)))
                << parts[i].first << " " << describe(box) << " / " << parts[j].first << " "
                << describe(drawnText(parts[j].second));
    }
    auto* popup = outer ? dynamic_cast<PopupViewBase*>(outer->getParent()) : nullptr;
    if (popup && static_cast<engine::Node*>(popup->getFrame()) == outer)
        expectWidgetsInFrame(outer, {popup->getCloseButton()});
}

// A toast's card over no button shown in `screen` (a screen or popup).
inline void expectToastOverNoButton(engine::Node* card, engine::Node* screen) {
    ASSERT_NE(card, nullptr);
    ASSERT_NE(screen, nullptr);
    const engine::Rect toast = worldBox(card);
    for (engine::Node* widget : widgetsIn(screen)) {
        const bool button =
            dynamic_cast<engine::MenuItem*>(widget) || (dynamic_cast<engine::ui::Widget*>(widget) &&
                                                        !dynamic_cast<engine::ui::Layout*>(widget) && !textOf(widget));
        if (!button || !shown(widget)) continue;
        EXPECT_FALSE(overlap(toast, worldBox(widget)))
            << "toast " << describe(toast) << " over button " << describe(worldBox(widget));
    }
}

}  // namespace layoutcheck
