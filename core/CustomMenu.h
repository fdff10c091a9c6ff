#pragma once
// A menu for buttons inside scrolling lists: it does not swallow touches (the list beneath still scrolls), and
// a tap is cancelled once the finger has moved beyond a small threshold (0.5 % of the window width) either
// horizontally or vertically, so a drag never presses the button it started on.
#include "engine/base/Vector.h"
#include "engine/scene/Menu.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class CustomMenu : public engine::Menu {
public:
    static CustomMenu* createWithArraySpecial(const engine::Vector<engine::MenuItem*>& items);
    bool initWithArraySpecial(const engine::Vector<engine::MenuItem*>& items);
    ~CustomMenu() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onEnter() override;

    int getThresholdX() const { return _thresholdX; }
    int getThresholdY() const { return _thresholdY; }
    bool isTapCancelled() const { return _tapCancelled; }

private:
    void registerSpecialListener();

    bool _tapCancelled = false;
    float _startX = 0, _startY = 0;
    float _currentX = 0, _currentY = 0;
    int _thresholdX = 0;
    int _thresholdY = 0;
    engine::EventListenerTouchOneByOne* _specialListener = nullptr;  // retained
};
