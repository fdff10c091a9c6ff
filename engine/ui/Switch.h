#pragma once
// A two-state switch: a strip of the on picture, the thumb and the off picture slides inside the mask's
// rectangle (the content size is the mask's). setOn reports a change on every call, whatever the value and
// whether enabled or not. Enabled, a tap toggles it; a drag sets the side the finger ends on. Disabled: no
// touches, half opacity.
#include <functional>

#include "engine/ui/Layout.h"

namespace engine::ui {

class Switch : public Layout {
public:
    using ccValueChangedCallback = std::function<void(Ref* sender)>;

    // The labels (any nodes, may be null) sit on the on and off parts.
    static Switch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel = nullptr,
                          Node* offLabel = nullptr);
    bool initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel, Node* offLabel);

    void setOn(bool on, bool animated = false);
    bool isOn() const { return _on; }
    void setValueChangedCallback(const ccValueChangedCallback& callback) { _valueChanged = callback; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Switch();
    ~Switch() override;

    // Movement beyond this many design units makes a touch a drag rather than a tap.
    static constexpr float kDragThreshold = 10;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onEnabledChanged() override;

private:
    // Places the strip so that the thumb's centre is at x.
    void placeThumb(float x);
    float thumbX(bool on) const;

    Sprite* _mask = nullptr;  // retained, not drawn: it gives the size
    Sprite* _onSprite = nullptr;
    Sprite* _offSprite = nullptr;
    Sprite* _thumb = nullptr;
    Node* _onLabel = nullptr;
    Node* _offLabel = nullptr;
    bool _on = true;
    bool _dragging = false;
    ccValueChangedCallback _valueChanged;
};

}  // namespace engine::ui
