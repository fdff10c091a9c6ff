/*
 * Keeps an integer percent between 0 and a maximum and shows it by cropping the progress picture
 * and moving the ball along the content width. Loading a picture ends in layoutRenderers, which
 * goes on to updateProgress and updateBall, so a new picture matches the current percent and state
 * at once. A touch passes through Widget's handler first, then percentFromTouch turns its x into a
 * percent and tells the callback. A direct setPercent call changes the pictures without telling
 * the callback.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine::ui {

Slider* Slider::create() { return createAndInit<Slider>(); }

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

// The slot is cleared before loading, so a failed load leaves nullptr, which the other methods
// test for, and not a pointer to the removed child.
bool Slider::replaceImage(Sprite*& slot, const std::string& file, TextureResType type, int z) {
    if (slot) {
        removeChild(slot, true);
        slot = nullptr;
    }
    if (file.empty()) return false;
    slot = createImage(file, type);
    if (!slot) return false;
    addChild(slot, z);
    return true;
}

void Slider::loadBarTexture(const std::string& file, TextureResType type) {
    _bar = {file, type};
    // Only the bar sets the content size, and it must do so before layoutRenderers, which derives
    // every position from that size.
    if (replaceImage(_barRenderer, file, type, -3)) setContentSize(_barRenderer->getContentSize());
    layoutRenderers();
}

void Slider::loadProgressBarTexture(const std::string& file, TextureResType type) {
    _progress = {file, type};
    if (replaceImage(_progressRenderer, file, type, -2)) {
        // Kept because updateProgress overwrites the sprite's own rectangle with a cropped one.
        // The left-middle anchor holds the left edge still while the width shrinks.
        _progressRect = _progressRenderer->getTextureRect();
        _progressRenderer->setAnchorPoint(Vec2(0, 0.5f));
    }
    layoutRenderers();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type) {
    _ball[0] = {normal, type};
    _ball[1] = {pressed, type};
    _ball[2] = {disabled, type};
    replaceImage(_ballNormal, normal, type, -1);
    replaceImage(_ballPressed, pressed, type, -1);
    replaceImage(_ballDisabled, disabled, type, -1);
    layoutRenderers();
}

void Slider::setMaxPercent(int max) {
    // At least 1, as updateProgress divides by it. Setting the percent again clamps it to the new
    // range: 80 with a new maximum of 50 becomes 50.
    _maxPercent = std::max(1, max);
    setPercent(_percent);
}

void Slider::setPercent(int percent) {
    _percent = std::min(_maxPercent, std::max(0, percent));
    updateProgress();
}

void Slider::layoutRenderers() {
    const Size& size = getContentSize();
    if (_barRenderer) _barRenderer->setPosition(Vec2(size.width / 2, size.height / 2));
    // Centres the whole picture by its left edge: 180 wide on a 200 wide bar starts at x = 10.
    if (_progressRenderer) _progressRenderer->setPosition(Vec2((size.width - _progressRect.size.width) / 2, size.height / 2));
    updateProgress();
}

void Slider::updateProgress() {
    float fraction = static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    if (_progressRenderer && !_progressRenderer->isTextureRectRotated()) {
        // Starts from the whole rectangle each time, so crops do not add up: 30 of 100 on a 180
        // wide picture shows 54.
        Rect shown = _progressRect;
        shown.size.width *= fraction;
        _progressRenderer->setTextureRect(shown);
    }
    const Size& size = getContentSize();
    for (Sprite* ball : {_ballNormal, _ballPressed, _ballDisabled})
        if (ball) ball->setPosition(Vec2(size.width * fraction, size.height / 2));
    updateBall();
}

void Slider::updateBall() {
    showStateImage(_ballNormal, _ballPressed, _ballDisabled, isEnabled(), isHighlighted());
}

void Slider::report(EventType type) {
    if (_callback) _callback(this, type);
}

void Slider::percentFromTouch(const Vec2& worldPoint) {
    float width = getContentSize().width;
    if (width <= 0) return;
    float x = convertToNodeSpace(worldPoint).x;
    // With width 200 and maximum 100, x = 51 gives 25.5, rounded to 26. An x beyond either end is
    // clamped by setPercent.
    setPercent(static_cast<int>(std::lround(x / width * static_cast<float>(_maxPercent))));
    report(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    percentFromTouch(touch->getLocation());
    report(EventType::ON_SLIDEBALL_DOWN);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    // The base handler has to run first, since it decides whether an ancestor takes the touch;
    // from that move on the percent stays put.
    if (!isTouchTakenOver()) percentFromTouch(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    report(isTouchTakenOver() ? EventType::ON_SLIDEBALL_CANCEL : EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    report(EventType::ON_SLIDEBALL_CANCEL);
}

Widget* Slider::createCloneInstance() const { return Slider::create(); }

void Slider::copySpecialProperties(const Widget* model) {
    auto* slider = dynamic_cast<const Slider*>(model);
    if (!slider) return;
    if (!slider->_bar.file.empty()) loadBarTexture(slider->_bar.file, slider->_bar.type);
    if (!slider->_progress.file.empty()) loadProgressBarTexture(slider->_progress.file, slider->_progress.type);
    loadSlidBallTextures(slider->_ball[0].file, slider->_ball[1].file, slider->_ball[2].file, slider->_ball[0].type);
    if (_progressRenderer && slider->_progressRenderer) _progressRenderer->setColor(slider->_progressRenderer->getColor());
    // The maximum goes first: a percent of 150 out of 200 would otherwise be clamped to the
    // default 100.
    _maxPercent = slider->_maxPercent;
    setPercent(slider->_percent);
    _callback = slider->_callback;
}

}  // namespace engine::ui
