#pragma once
// The earn-coins popup (37): free coins for a rewarded video, an offer wall or a survey. Each button plays its ad
// when the ad service has one ready, else shows a toast; the coins come from the ad service when the ad reports
// its reward. Registered with the views, though no flow of the game opens it.
#include <vector>

#include "core/BasePopupView.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

class EarnCoinsPopupView : public BaseSmallPopupView {
public:
    EarnCoinsPopupView();

    bool init() override;
    void LoadDataInUI() override;
    void menuCallbackWatchVideo(engine::Ref*);
    void menuCallbackWatchOffers(engine::Ref*);
    void menuCallbackWatchSurveys(engine::Ref*);
    // Nothing binds it; does nothing.
    void menuCallbackBlank(engine::Ref*) {}

    engine::Label* getTitle() const { return _title; }
    engine::ui::Text* getMessage() const { return _message; }
    engine::Sprite* getBanner() const { return _banner; }
    engine::Label* getRewardLabel() const { return _reward; }
    engine::Sprite* getCoins() const { return _coins; }
    // Video, offers, surveys, from the top.
    const std::vector<engine::MenuItem*>& getButtons() const { return _buttons; }
    const std::vector<engine::Sprite*>& getIcons() const { return _icons; }
    const std::vector<engine::Label*>& getButtonLabels() const { return _labels; }

private:
    engine::Label* _title = nullptr;
    engine::ui::Text* _message = nullptr;
    engine::Sprite* _banner = nullptr;
    engine::Label* _reward = nullptr;
    engine::Sprite* _coins = nullptr;
    std::vector<engine::MenuItem*> _buttons;
    std::vector<engine::Sprite*> _icons;
    std::vector<engine::Label*> _labels;
};
