#pragma once
// The standard button: a tap plays the click sound (when asked), bounces the button and then runs the callback.
#include "engine/scene/MenuItemSprite.h"

class CustomMenuItemSprite : public engine::MenuItemSprite {
public:
    static CustomMenuItemSprite* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                        const engine::MenuItem::ccMenuCallback& callback, bool clickSound);
    // Scale to 1.2 and back to 1.0 (0.1 s each), then the callback: it runs 0.2 s after the tap.
    void activate() override;
    void onPeformedUserActions();

private:
    bool _clickSound = false;
};
