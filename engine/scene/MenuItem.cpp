/*
 * Builds menu entries around a callback that activate() runs with the item itself as argument, as
 * long as the item is enabled and has one.
 */
#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem::MenuItem() = default;
MenuItem::~MenuItem() = default;

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    auto* item = new (std::nothrow) MenuItem();
    if (item && item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove this item.
    retain();
    // Running a copy lets the callback call setCallback on this item without destroying the
    // function object that is still executing.
    ccMenuCallback callback = _callback;
    callback(this);
    release();
}

}  // namespace engine
