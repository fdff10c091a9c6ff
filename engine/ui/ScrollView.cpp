/*
 * Scrolls by moving an inner container, which holds the children, behind the clipped view. Touches
 * arrive by two paths, the view's own onTouch handlers and interceptTouchEvent() for child
 * widgets, and both feed beginTracking(), trackMove() and endTracking(). A finished drag may start
 * an automatic scroll, which update() advances frame by frame, as it does for the scrollTo calls.
 * Resting positions on each axis run from minPosition() to 0. The container is created in init(),
 * which has to succeed before the geometry calls are used.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace engine::ui {

namespace {

float clampAxis(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

// Past an end the container moves at half the finger's rate.
float halfRatePastEnds(float v, float lo, float hi) {
    // With a range of -100 to 0, a value of 40 becomes 20 and -140 becomes -120.
    if (v > hi) return hi + (v - hi) / 2;
    if (v < lo) return lo + (v - lo) / 2;
    return v;
}

// The inverse of halfRatePastEnds(): 20 past an end becomes 40 again.
float fullRatePastEnds(float p, float lo, float hi) {
    if (p > hi) return hi + (p - hi) * 2;
    if (p < lo) return lo + (p - lo) * 2;
    return p;
}

// How long back the release speed is measured.
constexpr double kSpeedWindow = 0.1;

}  // namespace

ScrollView* ScrollView::create() { return createAndInit<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _innerContainer = Layout::create();
    _innerContainer->setAnchorPoint(Vec2::ZERO);
    // Must be the base's addChild(), since this class's own version forwards to the container and
    // would try to add it to itself.
    Layout::addChild(_innerContainer, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Removal with cleanup switches the update off; scrolling resumes when the view enters again.
    scheduleUpdate();
}

// --- geometry ---

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The size can be set before init() has created the container. Applying the container's own
    // size again makes it grow to a larger view and pulls its position back into range.
    if (_innerContainer) setInnerContainerSize(_innerContainer->getContentSize());
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { _innerContainer->setPosition(position); }

// Resizes the container with its top edge held in place, so added content extends downward. In a
// view 100 high, a container 300 high at y -150 has a top gap of -50; grown to 400 it moves to
// -250. The size is never below the view's, so the lower position limit cannot exceed 0.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    Size old = _innerContainer->getContentSize();
    Vec2 position = _innerContainer->getPosition();
    float topGap = view.height - (position.y + old.height);
    _innerContainer->setContentSize(inner);
    position.y = view.height - topGap - inner.height;
    _innerContainer->setPosition(clampPosition(position));
}

// For a view of 100 and a container of 300 the limit is -200. Vertically that shows the top of the
// content and 0 the bottom; horizontally -200 shows the right end and 0 the left.
Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& inner = _innerContainer->getContentSize();
    return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    Vec2 lo = minPosition();
    return {clampAxis(position.x, lo.x, 0), clampAxis(position.y, lo.y, 0)};
}

// Vertical percent counts from the top, so it runs against y: with a limit of -200, 0 gives -200,
// 25 gives -150 and 100 gives 0. Nothing is clamped here, so a percent outside 0 to 100 yields a
// position past an end.
Vec2 ScrollView::positionForPercent(float percentHorizontal, float percentVertical) const {
    Vec2 lo = minPosition();
    return {lo.x * percentHorizontal / 100, lo.y * (1 - percentVertical / 100)};
}

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

void ScrollView::jumpToPercentVertical(float percent) {
    // A scroll still running would overwrite the new position at the next update.
    stopAutoScroll();
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, positionForPercent(0, percent).y));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(positionForPercent(percent, 0).x, getInnerContainerPosition().y));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
void ScrollView::scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    Vec2 target(getInnerContainerPosition().x, positionForPercent(0, percent).y);
    // Attenuated scrolls slow down toward the target and return if it lies past an end; the others
    // run at constant speed and stay where they arrive.
    startAutoScroll(target, seconds, attenuated, attenuated ? 3 : 1);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    Vec2 target(positionForPercent(percent, 0).x, getInnerContainerPosition().y);
    startAutoScroll(target, seconds, attenuated, attenuated ? 3 : 1);
}

// --- animation ---

void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool bounceBackAfter, int easePower) {
    // Without a duration the position is set at once, with no bounce back even if it lies outside
    // the range.
    if (seconds <= 0) {
        _autoScrolling = false;
        setInnerContainerPosition(target);
        return;
    }
    _autoScrolling = true;
    _autoStart = getInnerContainerPosition();
    _autoTarget = target;
    _autoDuration = seconds;
    _autoElapsed = 0;
    _autoEasePower = easePower;
    _bounceBackAfter = bounceBackAfter;
}

void ScrollView::update(float dt) {
    if (!_autoScrolling) return;
    _autoElapsed += dt;
    float t = _autoElapsed >= _autoDuration - 1e-6f ? 1.f : _autoElapsed / _autoDuration;
    // The power shapes the slowdown: halfway through the time, power 1 has covered 0.5 of the way,
    // power 2 has covered 0.75 and power 3 has covered 0.875.
    float eased = 1 - std::pow(1 - t, static_cast<float>(_autoEasePower));
    Vec2 position = _autoStart + (_autoTarget - _autoStart) * eased;
    // The last step uses the target itself, so rounding in the interpolation leaves no offset.
    setInnerContainerPosition(t >= 1 ? _autoTarget : position);
    if (t < 1) return;
    // Cleared before the bounce, because startAutoScroll() sets it again for the way back.
    _autoScrolling = false;
    if (_bounceBackAfter) {
        Vec2 inside = clampPosition(_autoTarget);
        if (inside != _autoTarget) startAutoScroll(inside, kBounceBackSeconds, false, 3);
    }
}

// --- touches ---

void ScrollView::beginTracking(Touch* touch, Widget* source) {
    if (_trackedTouch >= 0) {
        bool sameTouch = touch->getID() == _trackedTouch;
        // The same touch through a second path (a child that does not swallow, then this view's own listener).
        if (sameTouch && source != _trackSource && _dragPressTouch == touch) return;
        // Another finger while the first is still down.
        if (!sameTouch && Director::getInstance()->getEventDispatcher()->isTouchActive(_trackedTouch)) return;
    }
    // Reached when nothing is tracked, or when the tracked finger is no longer down although its
    // end never came here; the new touch then takes over. The source is stored with the touch so
    // that later events from the other path are ignored.
    _trackedTouch = touch->getID();
    _dragPressTouch = touch;
    _trackSource = source;
    _dragging = false;
    _samples.clear();
    stopAutoScroll();
}

bool ScrollView::trackMove(Touch* touch, Widget* source) {
    // One finger may be reported by both paths; accepting only the source that began the tracking
    // keeps its movement from being applied twice.
    if (touch != _dragPressTouch || source != _trackSource) return false;
    if (!_dragging) {
        if (touch->getLocation().distance(touch->getStartLocation()) <= kDragThreshold) return false;
        _dragging = true;
        Vec2 lo = minPosition(), position = getInnerContainerPosition();
        // _dragPosition follows the finger at full rate, while the container shows it halved past
        // an end. A container caught 20 past the end therefore starts at 40, which halves back to
        // 20, so it does not jump when the drag begins.
        _dragPosition = _bounceEnabled ? Vec2(fullRatePastEnds(position.x, lo.x, 0), fullRatePastEnds(position.y, lo.y, 0))
                                       : position;
    }
    Vec2 delta = touch->getDelta();
    if (!scrollsX()) delta.x = 0;
    if (!scrollsY()) delta.y = 0;
    Vec2 lo = minPosition();
    _dragPosition += delta;
    // Without bounce the drag position itself stops at the end, so the container follows at once
    // when the finger turns back.
    if (!_bounceEnabled) _dragPosition = clampPosition(_dragPosition);
    Vec2 before = getInnerContainerPosition();
    setInnerContainerPosition(Vec2(halfRatePastEnds(_dragPosition.x, lo.x, 0), halfRatePastEnds(_dragPosition.y, lo.y, 0)));
    // Records how far the container really moved, so the slower movement past an end also lowers
    // the release speed.
    _samples.push_back({Director::getInstance()->getTotalTime(), getInnerContainerPosition() - before});
    return true;
}

void ScrollView::endTracking(Touch* touch, Widget* source, bool released) {
    if (touch != _dragPressTouch || source != _trackSource) return;
    // The drag flag is saved and the tracking state reset before the release is handled. A press
    // that never passed the threshold starts no scroll.
    bool dragged = _dragging;
    _trackedTouch = -1;
    _dragPressTouch = nullptr;
    _trackSource = nullptr;
    _dragging = false;
    if (dragged) releaseDrag(released);
}

void ScrollView::releaseDrag(bool released) {
    Vec2 position = getInnerContainerPosition();
    if (released && _inertiaEnabled && !_samples.empty()) {
        Director* director = Director::getInstance();
        double now = director->getTotalTime();
        Vec2 moved;
        double since = now;
        for (const Sample& s : _samples) {
            // Older movement does not count, so a finger that rests before lifting gives no
            // inertia.
            if (s.time < now - kSpeedWindow) continue;
            moved += s.delta;
            since = std::min(since, s.time);
        }
        // The first counted move happened during the frame before its sample.
        double span = now - since + director->getAnimationInterval();
        Vec2 speed = moved / static_cast<float>(span);
        if (speed.length() > 1) {
            // Speed decaying linearly to zero over the inertia time covers half of speed x time.
            Vec2 target = position + speed * (kInertiaSeconds / 2);
            Vec2 lo = minPosition();
            target = _bounceEnabled ? Vec2(halfRatePastEnds(target.x, lo.x, 0), halfRatePastEnds(target.y, lo.y, 0))
                                    : clampPosition(target);
            // Ease power 2 is the linear slowdown assumed above: its starting speed is twice the
            // distance over the time, which equals the release speed unless an end shortened the
            // distance. A target past an end bounces back afterwards.
            startAutoScroll(target, kInertiaSeconds, true, 2);
            return;
        }
    }
    // Reached after a cancel, with inertia off or after a slow release; the container only moves
    // if it was left past an end.
    Vec2 inside = clampPosition(position);
    if (inside != position) startAutoScroll(inside, kBounceBackSeconds, false, 3);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A touch the base refuses is not tracked.
    if (!Layout::onTouchBegan(touch, event)) return false;
    beginTracking(touch, this);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    trackMove(touch, this);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    endTracking(touch, this, true);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    endTracking(touch, this, false);
}

// Handles touches that began on a child widget. Only a move that scrolls returns true. With touch
// disabled the view tracks nothing and leaves the event to the base.
bool ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!isTouchEnabled()) return Layout::interceptTouchEvent(type, sender, touch);
    switch (type) {
        case TouchEventType::BEGAN: beginTracking(touch, sender); return false;
        case TouchEventType::MOVED: return trackMove(touch, sender);
        case TouchEventType::ENDED: endTracking(touch, sender, true); return false;
        case TouchEventType::CANCELED: endTracking(touch, sender, false); return false;
    }
    return false;
}

// --- children go into the container ---

void ScrollView::addChild(Node* child) { _innerContainer->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { _innerContainer->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { _innerContainer->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _innerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Children sit in the container, so removal is redirected there; for another node, or null,
    // the base decides.
    if (child && child->getParent() == _innerContainer) _innerContainer->removeChild(child, cleanup);
    else Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }

// --- cloning ---

Widget* ScrollView::createCloneInstance() const { return ScrollView::create(); }

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* view = dynamic_cast<const ScrollView*>(model);
    if (!view) return;
    _direction = view->_direction;
    _bounceEnabled = view->_bounceEnabled;
    _inertiaEnabled = view->_inertiaEnabled;
    // The size goes first because setting it shifts and clamps the position, which the next line
    // then overwrites with the model's.
    setInnerContainerSize(view->getInnerContainerSize());
    setInnerContainerPosition(view->getInnerContainerPosition());
}

void ScrollView::copyClonedWidgetChildren(const Widget* model) {
    auto* view = dynamic_cast<const ScrollView*>(model);
    // The model's children are in its inner container, so that is handed over as the source. A
    // model that is not a scroll view is used directly.
    Layout::copyClonedWidgetChildren(view ? view->_innerContainer : model);
}

}  // namespace engine::ui
