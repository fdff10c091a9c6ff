#pragma once
// The standard button: a tap plays the click sound (when asked), bounces the button and then runs the callback.
#include "engine/scene/MenuItemSprite.h"

class CustomMenuItemSprite : public engine::MenuItemSprite {
public:
    static CustomMenuItemSprite* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                        const engine::MenuItem::ccMenuCallback& callback, bool clickSound);
    // Scale to 1.2 and back to 1.0 (0.1 s each), then the callback: it runs 0.2 s after the tap.
    void activate() override;
    // Runs the callback, but only while the item's view (the registered screen or popup it sits in) is the
    // current one: a tap whose screen was left or covered during the bounce does nothing.
    void onPeformedUserActions();
    // Ends a bounce that has not run its callback yet: the callback is dropped and the item is back at scale 1.
    void dropPendingTap();
    bool isTapPending() const;

private:
    bool _clickSound = false;
};

// Drops the pending taps of every standard button in the subtree of `root`.
void DropPendingTaps(engine::Node* root);
