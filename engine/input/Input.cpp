/*
 * Creates touches and the two kinds of input listener, and copies listeners. A clone takes over
 * the callbacks and the enabled flag but not the registration: it starts unregistered, with no
 * node and priority 0, whatever state the source is in.
 */
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) { return createAndInit<Touch>(id, location); }

bool Touch::init(int id, const Vec2& location) {
    _id = id;
    // All three start equal, so getDelta() is zero until the first moveTo(), which leaves _start
    // alone.
    _location = _previous = _start = location;
    return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return createAndInit<EventListenerTouchOneByOne>(); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->_swallow = _swallow;
    copy->setEnabled(isEnabled());
    return copy;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createAndInit<EventListenerKeyboard>(); }

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace engine
