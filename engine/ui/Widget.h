#pragma once
// The base of the ui widgets: touch handling with enabled / visibility / clipping rules, press state, and
// clone().
//
// Touch rules: a widget claims a began when it is touch-enabled and enabled, it and all its ancestors are
// visible, and the point lies inside its content rect and inside every clipping ancestor. Its own events come
// first (BEGAN, MOVED, then ENDED when released inside, else CANCELED); each phase is then offered to the
// nearest widget ancestor (interceptTouchEvent), which is how scroll containers see touches claimed by their
// children. When a container takes the touch over as a drag, the widget gets CANCELED at once and no more own
// events for that touch.
//
// Subclasses: override createCloneInstance() and copySpecialProperties() to clone their own state, and
// onPressStateChanged() / onEnabledChanged() to show it.
#include <functional>

#include "engine/scene/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;

    // Off by default (Button, Slider, Switch, ScrollView and ListView switch it on).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Pressed look; set while a claimed touch is inside.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // Default true; applies from the next began.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Default true: touch phases are offered to the nearest widget ancestor.
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickCallback = callback; }

    // The world point lies inside the content rect (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Every clipping ancestor contains the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // True when this widget clips its children to its content rect (clipping layouts).
    virtual bool clipsChildren() const { return false; }
    // The nearest ancestor that is a widget.
    Widget* getWidgetParent() const;
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // A deep, autoreleased copy of this widget and its widget children (name, tag, geometry, visibility,
    // colour, opacity, touch flags, listeners and each kind's own state); other children are not copied.
    Widget* clone() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A descendant's touch phase. Answers true when this container has taken the touch over (a drag): the
    // sender then cancels its own handling. The base passes the phase on to its own widget ancestor.
    virtual bool interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    void onEnter() override;

    Widget();
    ~Widget() override;

protected:
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* model) {}
    // Adds clones of the model's widget children (containers clone what their inner container holds).
    virtual void copyClonedWidgetChildren(const Widget* model);
    virtual void onPressStateChanged() {}
    virtual void onEnabledChanged() {}
    // Offers the phase to the widget ancestors (when propagation is on); true when one took the touch over.
    bool propagateTouchEvent(TouchEventType type, Touch* touch);
    bool isAncestorsVisible() const;
    // The current touch was taken over by a scroll container (the widget got CANCELED): kinds that act on moves
    // or on release must not act on it any more.
    bool isTouchTakenOver() const { return _takenOver; }
    // Claim rules of a began, without the touch-enabled flag (containers check it themselves).
    bool acceptsPoint(const Vec2& worldPoint) const;
    void emit(TouchEventType type);
    // Shows the disabled picture when disabled, the pressed one when pressed (each only when given), else the
    // normal one; hides the others.
    static void showStateImage(Node* normal, Node* pressed, Node* disabled, bool enabled, bool isPressed);
    // A picture file (LOCAL) or a sprite-sheet frame name (PLIST); nullptr (logged) when missing.
    static Sprite* createImage(const std::string& name, TextureResType type);

private:
    void copyProperties(const Widget* model);
    void updateListener();

    EventListenerTouchOneByOne* _listener = nullptr;  // retained
    bool _touchEnabled = false;
    bool _enabled = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    // The current touch was taken over by a container: no more own events.
    bool _takenOver = false;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
    ccWidgetTouchCallback _touchCallback;
    ccWidgetClickCallback _clickCallback;
};

}  // namespace engine::ui
