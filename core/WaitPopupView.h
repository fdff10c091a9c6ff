#pragma once
// The modal wait popup (popup 33) shown while a login or the day's tasks run: opens on EventShowWait, closes on
// EventHideWait. While shown, a wand with three sparkles circles the frame's centre (one lap in 0.722 s) and one
// to three dots cycle behind the loading text every 0.5 s.
#include <string>

#include "core/BasePopupView.h"
#include "engine/actions/Action.h"
#include "engine/base/Vector.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class EventShowWait;
class EventHideWait;

class WaitPopupView : public BasePopupView {
public:
    static constexpr int kStickSteps = 361;

    WaitPopupView();
    ~WaitPopupView() override;
    bool init() override;

    void OnShowWaitPopup(EventShowWait* event);
    void OnHideWaitPopup(EventHideWait* event);
    void OnShowWaitTasks();
    void OnHideWaitTasks();
    void onPeriodicWaitloop(float);

    std::string getLoadingText() const;
    std::string getDotsText() const;
    engine::Sprite* getStick() const { return _stick; }

private:
    // One lap of the wand, clockwise along an ellipse 5 points above the frame's centre.
    void CreateStickAnimation();

    engine::Label* _loading = nullptr;
    engine::Label* _dots = nullptr;
    engine::Sprite* _stick = nullptr;
    engine::Vector<engine::FiniteTimeAction*> _stickSteps;
};
