#pragma once
// The claim-reward popup (40): a box opens over the main menu, the quest's rewards fly out of it, then the quest
// handed over by the quests page is claimed once and the quests page comes back.
#include <utility>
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

class ClaimRewardPopupView : public BaseSmallPopupView {
public:
    ClaimRewardPopupView();
    bool init() override;
    void LoadDataInUI() override;
    // A started claim finishes after Back: the rewards are still granted and the quests page comes back.
    bool KeepsTasksWhenLeft() const override { return _claimPending; }

    void OnForceRewardBoxClick(float);
    void menuCallbackReward1(engine::Ref*);
    void menuCallbackReward2(engine::Ref*);
    void menuCallbackReward3(engine::Ref*);
    // The spacers' callback: does nothing.
    void menuCallbackBlank(engine::Ref*) {}
    void ShowAndAnimate(engine::Sprite* bottom, engine::Sprite* lid);
    void onStartBoxTopMovement();
    void onStartRewardAnimation();
    void OnPlayShowReward();
    void onMoveRewardInForegroundAnimation(engine::Sprite* icon);
    void onMoveCoinDownAndShowReward();
    void onMoveRewardToBasket(engine::Sprite* icon, int amount);
    void onPlayRewardDrop();
    void onCleanupAndCloseAnimationReward(engine::Sprite* icon, int amount);
    void ResetRewardAnimBoxes();
    void AddRewardShine(engine::Sprite* sprite);
    void ShowRewards(bool show);
    void GrantRewardInDB();

    engine::Label* getTitle() const { return _title; }
    engine::ui::Text* getMessage() const { return _message; }
    engine::MenuItem* getFullBox(int i) const { return _full[i]; }
    engine::Label* getCongrats() const { return _congrats; }
    // The shown icons and their amounts, in reward order.
    const std::vector<std::pair<engine::Sprite*, int>>& getSlots() const { return _slots; }
    bool isClaimPending() const { return _claimPending; }
    // Where every reward icon comes forward to: half a box above the point where the opening box settles.
    engine::Vec2 getCentrePoint() const { return _centre; }

private:
    void openBox(int colour, bool claim);

    engine::Label* _title = nullptr;
    engine::ui::Text* _message = nullptr;
    engine::Label* _congrats = nullptr;
    engine::MenuItem* _full[3] = {};
    engine::Sprite* _bottoms[3] = {};
    engine::Sprite* _lids[3] = {};
    engine::Vec2 _rest[3];
    // Coins, hints, bombs, arrows, rockets.
    engine::Sprite* _icons[5] = {};
    std::vector<std::pair<engine::Sprite*, int>> _slots;
    engine::Sprite* _openingBottom = nullptr;
    engine::Sprite* _openingLid = nullptr;
    bool _claimPending = false;
    engine::Vec2 _settle, _centre, _flyTo;
    float _rowY = 0, _boxHeight = 0;
};
