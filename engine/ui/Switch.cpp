/*
 * Draws the state as one sliding strip, with the on picture left of the thumb and the off picture
 * right of it, and placeThumb moves all the parts together. At rest the thumb stands at the right
 * end for on and the left end for off. Touch handlers call Layout's version first, then slide the
 * strip during a drag and settle the state through setOn at the end. A touch that is cancelled or
 * taken over by an ancestor puts the strip back without a report.
 */
#include "engine/ui/Switch.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine::ui {

Switch::Switch() = default;

Switch::~Switch() {
    // Still null when initWithSprites refused its arguments.
    if (_mask) _mask->release();
}

Switch* Switch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel, Node* offLabel) {
    auto* control = new (std::nothrow) Switch();
    if (control && control->initWithSprites(mask, on, off, thumb, onLabel, offLabel)) {
        control->autorelease();
        return control;
    }
    delete control;
    return nullptr;
}

bool Switch::initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel, Node* offLabel) {
    // Each check comes before the mask is retained or a child added, so create can simply delete a
    // refused switch. The labels may be null, but the four sprites are used without further tests.
    if (!mask || !on || !off || !thumb || !Layout::init()) return false;
    _mask = mask;
    _mask->retain();
    setContentSize(mask->getContentSize());
    setClippingEnabled(true);
    setTouchEnabled(true);
    _onSprite = on;
    _offSprite = off;
    _thumb = thumb;
    _onLabel = onLabel;
    _offLabel = offLabel;
    // The on picture hangs by its right edge and the off picture by its left, so both meet under
    // the thumb's centre and all three share one position.
    _onSprite->setAnchorPoint(Vec2(1, 0.5f));
    _offSprite->setAnchorPoint(Vec2(0, 0.5f));
    _thumb->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(_onSprite, 0);
    addChild(_offSprite, 0);
    if (_onLabel) addChild(_onLabel, 1);
    if (_offLabel) addChild(_offLabel, 1);
    addChild(_thumb, 2);
    placeThumb(thumbX(_on));
    return true;
}

float Switch::thumbX(bool on) const {
    float half = _thumb->getContentSize().width / 2;
    // With width 100 and a thumb 30 wide, on is 85 and off is 15.
    return on ? getContentSize().width - half : half;
}

void Switch::placeThumb(float x) {
    float width = getContentSize().width, y = getContentSize().height / 2;
    float half = _thumb->getContentSize().width / 2;
    // The inner max keeps the upper bound from falling below the lower one when the thumb is wider
    // than the switch.
    x = std::min(std::max(x, half), std::max(half, width - half));
    _thumb->setPosition(Vec2(x, y));
    _onSprite->setPosition(Vec2(x, y));
    _offSprite->setPosition(Vec2(x, y));
    // Each label sits in the middle of the part of its picture that shows, and only while that part is wide
    // enough to hold it: at rest the other state's label would stand cut on the edge. A picture wholly behind
    // the thumb at rest is hidden too, so the clip rectangle's corners beside the round thumb stay empty.
    const float onPart = x - half, offPart = width - half - x;
    auto place = [y](Node* label, float centre, float part) {
        if (!label) return;
        label->setPosition(Vec2(centre, y));
        label->setVisible(part >= label->getContentSize().width * label->getScaleX());
    };
    // With width 100, half 15 and x = 50, each part is 35 wide and the labels centre on 17.5 and
    // 82.5.
    place(_onLabel, onPart / 2, onPart);
    place(_offLabel, (x + half + width) / 2, offPart);
    _onSprite->setVisible(onPart > 0.5f);
    _offSprite->setVisible(offPart > 0.5f);
}

void Switch::setOn(bool on, bool) {
    _on = on;
    placeThumb(thumbX(on));
    if (_valueChanged) {
        // The callback may remove this switch or replace the stored function, so both the switch
        // and a copy of the function are held during the call.
        retain();
        ccValueChangedCallback callback = _valueChanged;
        callback(this);
        release();
    }
}

void Switch::onEnabledChanged() { setOpacity(isEnabled() ? 255 : 128); }

bool Switch::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    _dragging = false;
    return true;
}

void Switch::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (isTouchTakenOver()) {
        _dragging = false;
        placeThumb(thumbX(_on));
        return;
    }
    // Only sideways movement counts, and once begun a drag stays one even if the finger comes
    // back.
    if (!_dragging && std::fabs(touch->getLocation().x - touch->getStartLocation().x) > kDragThreshold) _dragging = true;
    // Both points are converted to node space, so the strip keeps up with the finger when the
    // switch is scaled.
    if (_dragging)
        placeThumb(thumbX(_on) + (convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(touch->getStartLocation()).x));
}

void Switch::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    bool dragged = _dragging;
    _dragging = false;
    if (isTouchTakenOver())
        placeThumb(thumbX(_on));
    else if (dragged) setOn(convertToNodeSpace(touch->getLocation()).x >= getContentSize().width / 2);
    else if (hitTest(touch->getLocation())) setOn(!_on);
    else placeThumb(thumbX(_on));
}

void Switch::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    _dragging = false;
    placeThumb(thumbX(_on));
}

Widget* Switch::createCloneInstance() const {
    auto copy = [](Sprite* sprite) { return Sprite::createWithSpriteFrame(sprite->getSpriteFrame()); };
    // Labels are not widgets and are not copied.
    return Switch::create(copy(_mask), copy(_onSprite), copy(_offSprite), copy(_thumb));
}

void Switch::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    if (auto* control = dynamic_cast<const Switch*>(model)) {
        _valueChanged = control->_valueChanged;
        // Set directly and not through setOn, so that cloning does not call the copied callback.
        _on = control->_on;
        placeThumb(thumbX(_on));
    }
}

}  // namespace engine::ui
