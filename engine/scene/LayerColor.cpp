/*
 * Paints a node's content rectangle in one colour. The colour is split on init into the node's
 * ordinary colour and opacity, and draw joins the displayed values again, so later tints and fades
 * apply with no extra state here. Overloads without a size read the window size once, at the call,
 * and do not follow later changes.
 */
#include "engine/scene/LayerColor.h"

#include "engine/base/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return createAndInit<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    // Fully transparent, so a layer made without a colour submits nothing until its opacity is
    // raised.
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(DrawList& list, const AffineTransform& transform) {
    drawSolidRect(list, transform, getContentSize(), Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

void drawSolidRect(DrawList& list, const AffineTransform& transform, const Size& size, const Color4B& color) {
    // An invisible colour or an empty or negative size adds no quad to the list.
    if (color.a == 0 || size.width <= 0 || size.height <= 0) return;
    // Corners go row by row, not around the outline: origin, far x, far y, then both.
    Vertex quad[4] = {{transform.apply({0, 0}), color, {}},
                      {transform.apply({size.width, 0}), color, {}},
                      {transform.apply({0, size.height}), color, {}},
                      {transform.apply({size.width, size.height}), color, {}}};
    list.addQuad(nullptr, BlendMode::Normal, quad);
}

}  // namespace engine
