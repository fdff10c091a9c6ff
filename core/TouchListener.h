#pragma once
// A one-by-one touch listener whose four callbacks are the target's own onTouchBegan, onTouchMoved, onTouchEnded
// and onTouchCancelled (the target outlives the listener: the engine drops it with the target's cleanup).
#include "engine/input/EventListenerTouch.h"

template <class T>
engine::EventListenerTouchOneByOne* makeTouchListener(T* target, bool swallowTouches) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return nullptr;
    listener->setSwallowTouches(swallowTouches);
    listener->onTouchBegan = [target](engine::Touch* t, engine::Event* e) { return target->onTouchBegan(t, e); };
    listener->onTouchMoved = [target](engine::Touch* t, engine::Event* e) { target->onTouchMoved(t, e); };
    listener->onTouchEnded = [target](engine::Touch* t, engine::Event* e) { target->onTouchEnded(t, e); };
    listener->onTouchCancelled = [target](engine::Touch* t, engine::Event* e) { target->onTouchCancelled(t, e); };
    return listener;
}
