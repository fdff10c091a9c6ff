#pragma once
// The daily-reward popup (39): three gift boxes that all reveal the same reward; the reveal credits today's row
// and closes the popup. In one showing only the first box tap starts a reveal and the grant runs at most once.
#include <vector>

#include "core/BasePopupView.h"
#include "data/DBRecords.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

class DailyRewardPopupView : public BaseSmallPopupView {
public:
    DailyRewardPopupView();
    bool init() override;
    void LoadDataInUI() override;
    // A started reveal runs to its end after Back, so the grant still happens.
    bool KeepsTasksWhenLeft() const override { return _revealRunning; }
    bool IsRevealRunning() const { return _revealRunning; }

    void menuCallbackReward1(engine::Ref*);
    void menuCallbackReward2(engine::Ref*);
    void menuCallbackReward3(engine::Ref*);
    // The spacers' callback: does nothing.
    void menuCallbackBlank(engine::Ref*) {}
    void ShowRewards(bool show);
    void ShowAndAnimate(engine::Sprite* box, engine::Sprite* lid);
    void onStartRewardAnimation();
    // Opens a box's lid (a quarter turn back in 0.25 s) before the reward rises; the boxes have no lid, so the
    // reveal goes straight on from ShowAndAnimate.
    void onStartBoxTopMovement(engine::Sprite* lid);
    void OnPlayShowReward();
    void onMoveRewardInForegroundAnimation();
    void ResetRewardAnimBoxes();
    void onMoveCoinDownAndShowReward();
    void onMoveRewardToBasket();
    void onPlayRewardDrop();
    void onCleanupAndCloseAnimationReward();
    void AddRewardShine(engine::Sprite* picture);
    void GrantRewardInDB();

    engine::Label* getTitle() const { return _title; }
    engine::ui::Text* getMessage() const { return _message; }
    engine::MenuItem* getBox(int i) const { return _boxes[i]; }
    engine::Label* getCongrats() const { return _congrats; }
    engine::Label* getQuantityLabel() const { return _quantityLabel; }
    engine::Sprite* getRewardPicture() const { return _reward; }
    int getQuantity() const { return _quantity; }

private:
    void tapBox(int index);

    std::vector<_DailyRewards> _rows;
    engine::Sprite* _reward = nullptr;
    int _quantity = 0;
    engine::MenuItem* _boxes[3] = {};
    engine::Sprite* _copies[3] = {};
    engine::Vec2 _rest[3];
    engine::Sprite* _pictures[5] = {};
    engine::Label* _title = nullptr;
    engine::ui::Text* _message = nullptr;
    engine::Label* _congrats = nullptr;
    engine::Label* _quantityLabel = nullptr;
    engine::Node* _shines[3] = {};
    engine::Sprite* _animating = nullptr;
    engine::Vec2 _centre, _rise, _show, _basket;
    // Set by the first box tap of a showing, and by the grant.
    bool _revealStarted = false;
    bool _granted = false;
    bool _revealRunning = false;  // from the box tap to the end of the reveal
};
