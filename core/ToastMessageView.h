#pragma once
// Short notices (a title and a message) on a small card over whatever is shown, one at a time, from a queue
// worked by a repeating 2.5-second tick: a notice stays one tick, then one tick passes hidden. The card stands at
// a third of the window's height, or the least distance from there that leaves every button of the current
// popup (of the screen when no popup is open) uncovered.
#include <deque>
#include <string>

#include "engine/scene/Sprite.h"

namespace engine::ui {
class Text;
}

class ToastMessageView : public engine::Sprite {
public:
    static ToastMessageView* create();
    bool init() override;
    // Queues the notice when both texts are non-empty.
    void Show(const std::string& title, const std::string& message);
    // Disabling hides the card at once; queued notices wait.
    void SetEnable(bool enable);
    void onMessageProcessingloop(float);

    bool isShowing() const { return _showing; }
    std::string getTitleText() const;
    std::string getMessageText() const;

private:
    // Moves the card off the buttons shown, as little as it can, keeping it inside the window.
    void placeClearOfButtons();
    bool coversAButton() const;

    engine::Vec2 _home;  // where the card stands when nothing is in its way (set on the first notice)
    bool _homeKnown = false;
    bool _showing = false;
    engine::ui::Text* _title = nullptr;
    engine::ui::Text* _message = nullptr;
    bool _enabled = true;
    std::deque<std::string> _titles;
    std::deque<std::string> _messages;
};
