#pragma once
// A clipped view onto a larger inner container that touches drag.
//
// The container's lower-left corner sits at (x, y) with y in [viewH - innerH, 0] (x in [viewW - innerW, 0]);
// it starts top- (left-) aligned, and a new inner size keeps the content top's distance to the view top.
// Children added to the view go into the container.
//
// Touches come from the view's own swallowing listener and from widget children, which offer every phase of
// their touches (interceptTouchEvent); menus inside (non-swallowing) are dispatched first and the view still
// gets the touch. Beyond kDragThreshold design units of movement a touch becomes a drag: the container follows
// the finger 1:1, at half rate past an end with bounce (clamped without), and the child widget is cancelled.
// On release, with inertia on (off by default) the speed decays over at most 0.5 s; an overshoot springs back
// in 0.3 s. Animations run in engine time as the node's per-frame update.
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    static constexpr float kDragThreshold = 10;
    static constexpr float kInertiaSeconds = 0.5f;
    static constexpr float kBounceBackSeconds = 0.3f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    // The view size; the inner container never gets smaller than it.
    void setContentSize(const Size& size) override;
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    Layout* getInnerContainer() const { return _innerContainer; }

    // Percent 0 = top (left), 100 = bottom (right); at once.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // The same over `seconds` of engine time, easing out when attenuated.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void stopAutoScroll() { _autoScrolling = false; }
    bool isAutoScrolling() const { return _autoScrolling; }
    // A touch is being dragged.
    bool isDragging() const { return _dragging; }

    using Layout::addChild;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void onEnter() override;
    void update(float dt) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;

private:
    bool scrollsX() const { return _direction == Direction::HORIZONTAL || _direction == Direction::BOTH; }
    bool scrollsY() const { return _direction == Direction::VERTICAL || _direction == Direction::BOTH; }
    // Lowest container positions (the highest are 0).
    Vec2 minPosition() const;
    Vec2 clampPosition(const Vec2& position) const;
    Vec2 positionForPercent(float percentHorizontal, float percentVertical) const;
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated, int easePower);

    // One touch at a time, from the source (this view or a child widget) that began it.
    void beginTracking(Touch* touch, Widget* source);
    bool trackMove(Touch* touch, Widget* source);
    void endTracking(Touch* touch, Widget* source, bool released);
    // Inertia (when released and enabled) or the spring back of an overshoot.
    void releaseDrag(bool released);

    Layout* _innerContainer = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = false;

    int _trackedTouch = -1;
    Touch* _dragPressTouch = nullptr;  // not retained; compared only
    Widget* _trackSource = nullptr;    // not retained; compared only
    bool _dragging = false;
    // The finger-driven position before the half-rate mapping past the ends.
    Vec2 _dragPosition;
    struct Sample {
        double time;
        Vec2 delta;
    };
    std::vector<Sample> _samples;  // recent moves, for the release speed

    bool _autoScrolling = false;
    Vec2 _autoStart, _autoTarget;
    float _autoDuration = 0, _autoElapsed = 0;
    int _autoEasePower = 1;  // 1 = linear; n = ease out with (1 - t)^n
    bool _bounceBackAfter = false;
};

}  // namespace engine::ui
