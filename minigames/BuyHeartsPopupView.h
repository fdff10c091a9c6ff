#pragma once
// The hearts popup (38): the time to the next free heart, counted down once a second while the free-heart
// timer runs. The ticker belongs to the popup and keeps running while the popup is hidden, so a period that
// ends gives its heart whether or not the popup is shown; it stops only when the timer is found stopped.
#include <cstdint>
#include <string>

#include "core/BasePopupView.h"

namespace engine {
class Label;
struct Size;
class Sprite;
}  // namespace engine

class BuyHeartsPopupView : public BaseSmallPopupView {
public:
    BuyHeartsPopupView();

    bool init() override;
    void LoadDataInUI() override;
    // Closing only hides the popup: the ticker goes on.
    void UnLoadUITasks() override {}
    // The heart countdown runs on while the popup is hidden: it gives the heart when a period ends.
    bool KeepsTasksWhenLeft() const override { return true; }

    void OnDecideToStartTicker(float);
    void onTimeTicker(float);
    // The picture brought to the size's width (drawn once into an off-screen texture when it must be scaled).
    engine::Sprite* GetScaledSpriteFromSprite(engine::Sprite* picture, const engine::Size& size);
    void menuCallbackBlank(engine::Ref*) {}

    // "HH:MM:SS" of a remaining time in seconds.
    static std::string FormatRemaining(int64_t seconds);

    engine::Label* getHeading() const { return _heading; }
    engine::Sprite* getPicture() const { return _picture; }
    engine::Label* getCaption() const { return _caption; }
    engine::Label* getCountdown() const { return _countdown; }
    bool isTicking() const { return _ticking; }

private:
    int64_t remaining() const;
    // Shows the time left, giving the heart first when the period has ended; false when that grant stopped
    // the timer.
    bool showOrGrant();
    void showRemaining(int64_t seconds);
    void startTicker();
    void stopTicker();

    engine::Label* _heading = nullptr;
    engine::Sprite* _picture = nullptr;
    engine::Label* _caption = nullptr;
    engine::Label* _countdown = nullptr;
    int64_t _shownStart = 0;
    bool _ticking = false;
};
