/*
 * A container widget that arranges its children lazily, can clip them to its own box and can fill
 * that box with a solid colour. visit() runs a pending layout first, then opens the clip rect if
 * clipping is on, and lets Widget do the traversal.
 */
#include "engine/ui/Layout.h"

#include "engine/render/DrawList.h"

namespace engine::ui {

Layout* Layout::create() { return createAndInit<Layout>(); }

void Layout::forceDoLayout() {
    // Cleared before the call, so a request raised during doLayout() is kept for the next visit
    // instead of being lost.
    _doLayoutDirty = false;
    doLayout();
}

void Layout::visit(DrawList& list, const AffineTransform& parentTransform) {
    // Must precede the traversal, or the children would be visited at their old positions. It also
    // runs while the layout is hidden.
    if (_doLayoutDirty) forceDoLayout();
    if (!_clippingEnabled || !isVisible()) {
        Widget::visit(list, parentTransform);
        return;
    }
    const Size& size = getContentSize();
    // The content box is taken through this node's and the parent's transforms. Begin and end must
    // stay paired around the visit, or the clip would spill onto later nodes.
    list.beginClipRect(parentTransform.concat(getNodeToParentTransform()).applyRect(Rect(0, 0, size.width, size.height)));
    Widget::visit(list, parentTransform);
    list.endClipRect();
}

void Layout::draw(DrawList& list, const AffineTransform& transform) {
    if (_backGroundColorType != BackGroundColorType::SOLID) return;
    const Size& size = getContentSize();
    Color3B tint = getDisplayedColor();
    // Each channel is scaled by the displayed tint and cut to a whole number: 200 under a tint of
    // 128 gives 100. A very low opacity can thus reach 0, and the quad is skipped below.
    Color4B color(static_cast<uint8_t>(_backGroundColor.r * tint.r / 255),
                  static_cast<uint8_t>(_backGroundColor.g * tint.g / 255),
                  static_cast<uint8_t>(_backGroundColor.b * tint.b / 255),
                  static_cast<uint8_t>(_backGroundColorOpacity * getDisplayedOpacity() / 255));
    if (color.a == 0 || size.width <= 0 || size.height <= 0) return;
    // Corner order is bottom-left, bottom-right, top-left, top-right with y up; v runs the other
    // way, 1 at the bottom.
    Vertex corners[4] = {{transform.apply({0, 0}), color, {0, 1}},
                         {transform.apply({size.width, 0}), color, {1, 1}},
                         {transform.apply({0, size.height}), color, {0, 0}},
                         {transform.apply({size.width, size.height}), color, {1, 0}}};
    list.addQuad(nullptr, BlendMode::Normal, corners);
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget* model) {
    if (auto* layout = dynamic_cast<const Layout*>(model)) {
        _backGroundColorType = layout->_backGroundColorType;
        _backGroundColor = layout->_backGroundColor;
        _backGroundColorOpacity = layout->_backGroundColorOpacity;
        _clippingEnabled = layout->_clippingEnabled;
    }
}

}  // namespace engine::ui
