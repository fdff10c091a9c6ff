/*
 * Shows three gift boxes, plays a chain of animations for the tapped one and credits the first
 * unclaimed reward row of the day. LoadDataInUI picks the row and its picture, a tap enters
 * tapBox, and from there each animation step starts the next through a callback at the end of its
 * sequence. The last step grants the row, closes the popup and puts the sprites back for another
 * showing. The sprites are built once in init and reused, so a step that moves or scales one
 * relies on a later step to restore it.
 */
#include "rewards/DailyRewardPopupView.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/CustomMenuItemSprite.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "rewards/RewardWidgets.h"
#include "services/FirebaseEventsManager.h"

namespace {

// Ties a reward's picture to its item name and to the EconomyManager method that credits it. The
// method is held as a member pointer, so one index taken from the row type selects all three and
// they cannot drift apart.
struct RewardKind {
    const char* picture;
    const char* item;
    bool (EconomyManager::*increment)(int, bool);
};

// By row type 1 to 5.
const RewardKind kKinds[] = {
    {"DailyRewardHint.png", "Hints", &EconomyManager::IncrementHints},
    {"DailyRewardCoin.png", "Coins", &EconomyManager::IncrementCoins},
    {"DailyRewardArrow.png", "Arrows", &EconomyManager::IncrementArrows},
    {"DailyRewardBomb.png", "Bombs", &EconomyManager::IncrementBombs},
    {"DailyRewardRocket.png", "Rockets", &EconomyManager::IncrementRockets},
};

// Used for the buttons and for the flying copies alike, so the copy that moves after a tap looks
// like the box that was tapped.
const char* const kGifts[] = {"YellowFlowerGift.png", "VoiletFlowerGift.png", "OrangeFlowerGift.png"};

}  // namespace

DailyRewardPopupView::DailyRewardPopupView() { setPopupType(POPUP_DAILY_REWARD); }

bool DailyRewardPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    // With the close button hidden, the popup normally ends through the reveal.
    if (_closeButton) _closeButton->setVisible(false);
    // F is the title's font size and also the vertical spacing unit: a frame 1000 wide gives 110,
    // so the title sits 110 below the top and the message position 275 below it.
    const float W = _frameSize.width, H = _frameSize.height, F = 0.11f * W;
    LanguageManager* texts = LanguageManager::getInstance();
    _title = rewardui::label(texts->getLangString("dailyreward_heading"), F, _frame);
    _message = rewardui::message(texts->getLangString("dailyreward_message"), F / 2,
                                 engine::Size(0.75f * W, 0.2f * H), _frame);
    if (!_title || !_message) return false;
    _title->setPosition(engine::Vec2(W / 2, H - F));
    _message->setPosition(engine::Vec2(W / 2, H - 2.5f * F));
    const float y1 = H - 3 * F - _message->getContentSize().height;
    // Stays 0 when the banner picture is missing, so the boxes move up instead of init failing.
    float bannerHeight = 0;
    if (engine::Sprite* banner = rewardui::picture("FreeBanner.png")) {
        banner->setColor(engine::Color3B(0, 0, 0));
        banner->setPosition(engine::Vec2(W / 2, y1));
        bannerHeight = banner->getContentSize().height;
        _frame->addChild(banner, 0);
    }

    const engine::MenuItem::ccMenuCallback callbacks[] = {
        [this](engine::Ref* sender) { menuCallbackReward1(sender); },
        [this](engine::Ref* sender) { menuCallbackReward2(sender); },
        [this](engine::Ref* sender) { menuCallbackReward3(sender); }};
    engine::Menu* row = rewardui::buttonRow(kGifts, callbacks, _boxes);
    if (!row) return false;
    const engine::Size box = _boxes[0]->getContentSize();
    // With y1 at 700, a banner 80 high and boxes 100 high, the row is placed at 700 - 80 - 50 =
    // 570.
    const float y2 = y1 - bannerHeight - box.height / 2;
    row->setPosition(engine::Vec2(W / 2, y2));
    _frame->addChild(row, 1);
    for (int i = 0; i < 3; ++i) {
        if (engine::ParticleSystemQuad* shine = engine::ParticleSystemQuad::create("particles/Shine.plist")) {
            shine->setPosition(engine::Vec2(_boxes[i]->getContentSize().width / 2, _boxes[i]->getContentSize().height / 2));
            // Kept idle until ShowRewards(true) restarts it.
            shine->stopSystem();
            _boxes[i]->addChild(shine, -1);
            _shines[i] = shine;
        }
    }

    const float y3 = y2 - 0.1f * box.height;
    for (int i = 0; i < 3; ++i) {
        _copies[i] = rewardui::picture(kGifts[i]);
        if (!_copies[i]) return false;
        // Copies stand 1.2 box widths apart around the middle: in a frame 1000 wide with boxes 200
        // wide they rest at x 260, 500 and 740. The position is kept so ResetRewardAnimBoxes can
        // send them back.
        _rest[i] = engine::Vec2(W / 2 + (i - 1) * 1.2f * box.width, y3);
        _copies[i]->setPosition(_rest[i]);
        _copies[i]->setVisible(false);
        _frame->addChild(_copies[i], 2);
    }
    // The three stops of the reveal: the box travels to _centre, the reward rises to _rise, then
    // settles at _show. With boxes 100 high and y3 at 400 their heights are 330, 480 and 380.
    _centre = engine::Vec2(W / 2, y3 - 0.7f * box.height);
    _rise = _centre + engine::Vec2(0, 1.5f * box.height);
    _show = _centre + engine::Vec2(0, 0.5f * box.height);
    for (int i = 0; i < 5; ++i) {
        _pictures[i] = rewardui::picture(kKinds[i].picture);
        // A missing picture leaves a null entry; a row of that type then has no _reward, and
        // onStartRewardAnimation ends the reveal without a grant.
        if (!_pictures[i]) continue;
        AddRewardShine(_pictures[i]);
        _pictures[i]->setPosition(_centre);
        _pictures[i]->setVisible(false);
        _frame->addChild(_pictures[i], 3);
    }
    _congrats = rewardui::label(texts->getLangString("dailyreward_congrats"), 0.08f * W, _frame);
    _quantityLabel = rewardui::label("+0", 0.07f * W, _frame, true);
    if (!_congrats || !_quantityLabel) return false;
    _congrats->setPosition(_rise - engine::Vec2(0, _congrats->getContentSize().height / 2));
    _congrats->setVisible(false);
    _quantityLabel->setPosition(engine::Vec2(W / 2, _quantityLabel->getContentSize().height));
    _quantityLabel->setVisible(false);

    // The reward copies fly to the cart of the screen below, in the content's coordinates.
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const engine::Size S = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* cart = rewardui::picture("Cart.png");
    engine::Sprite* play = rewardui::picture("PlayButton.png");
    const engine::Size c = cart ? cart->getContentSize() : engine::Size();
    const engine::Size p = play ? play->getContentSize() : engine::Size();
    // Offsets for the smaller resolutions, left at 0 otherwise. On an SD screen 1000 high a is 10
    // and b is 40, which moves the target a further 92 left and 75 down.
    float a = 0, b = 0;
    if (settings->IsSSDRes()) a = 0.05f * S.height;
    if (settings->IsSDRes()) {
        a = 0.01f * S.height;
        b = 0.04f * S.height;
    }
    const engine::Vec2 inWindow = settings->IsHDRes()
                                      ? engine::Vec2(S.width - 3.5f * c.width, -p.height)
                                      : engine::Vec2(S.width - 1.5f * c.width - 1.2f * a - 2 * b,
                                                     -p.height - 1.5f * a - 1.5f * b);
    _basket = inWindow;
    setVisible(false);
    return true;
}

void DailyRewardPopupView::LoadDataInUI() {
    BaseSmallPopupView::LoadDataInUI();
    // Clears what the previous showing left, so the tap guard and the grant guard both start
    // afresh.
    _reward = nullptr;
    _quantity = 0;
    _rows.clear();
    _revealStarted = false;
    _granted = false;
    const int day = GlobalSettingManager::getInstance()->GetDaysPassedInstall();
    if (day == 0) return;
    LocalDBManager::getInstance()->getGrantRewards(day, _rows);
    if (_rows.empty()) return;
    ShowRewards(true);
    // Only the first row is shown and granted in one showing, even when the day has several.
    _quantity = _rows.front().Quantity;
    const int type = _rows.front().Type;
    // The picture order follows kKinds, so type 1 takes entry 0. A type outside 1 to 5 leaves
    // _reward null.
    if (type >= 1 && type <= 5) _reward = _pictures[type - 1];
}

void DailyRewardPopupView::tapBox(int index) {
    // Further taps are ignored until LoadDataInUI clears the flag, so two boxes cannot start
    // overlapping reveals.
    if (_revealStarted) return;
    _revealStarted = true;
    // While this is set, KeepsTasksWhenLeft lets the chain go on after Back, and
    // DailyRewardManager does not show the popup again over it.
    _revealRunning = true;
    ShowRewards(false);
    ShowAndAnimate(_copies[index], nullptr);
}

void DailyRewardPopupView::menuCallbackReward1(engine::Ref*) { tapBox(0); }
void DailyRewardPopupView::menuCallbackReward2(engine::Ref*) { tapBox(1); }
void DailyRewardPopupView::menuCallbackReward3(engine::Ref*) { tapBox(2); }

void DailyRewardPopupView::ShowRewards(bool show) {
    for (int i = 0; i < 3; ++i) {
        if (_boxes[i]) _boxes[i]->setVisible(show);
        // The entries were stored from ParticleSystemQuad objects, which makes the downcast valid;
        // one that failed to load is null and is skipped.
        auto* shine = static_cast<engine::ParticleSystem*>(_shines[i]);
        if (!shine) continue;
        if (show)
            shine->resetSystem();
        else
            shine->stopSystem();
    }
}

void DailyRewardPopupView::ShowAndAnimate(engine::Sprite* box, engine::Sprite*) {
    if (!box) return;
    box->stopAllActions();
    box->setVisible(true);
    // onStartRewardAnimation checks this field, so it must be set before the sequence reaches its
    // callback, half a second later.
    _animating = box;
    box->runAction(engine::Sequence::create({engine::MoveTo::create(0.25f, _centre), engine::ScaleTo::create(0.25f, 1.2f),
                                             engine::CallFunc::create([this] { onStartRewardAnimation(); })}));
}

void DailyRewardPopupView::onStartBoxTopMovement(engine::Sprite* lid) {
    if (!lid) return;
    lid->runAction(engine::Sequence::create(
        {engine::RotateBy::create(0.25f, -90), engine::CallFunc::create([this] { onStartRewardAnimation(); })}));
}

void DailyRewardPopupView::onStartRewardAnimation() {
    if (!_animating || !_reward) {
        _revealRunning = false;  // nothing to reveal: the row stays unclaimed for the next check
        return;
    }
    _reward->setVisible(true);
    _reward->setPosition(_centre);
    // The sound comes at the top of the rise, and only then does the reward move forward.
    _reward->runAction(engine::Sequence::create({engine::MoveTo::create(0.25f, _rise),
                                                 engine::CallFunc::create([this] { OnPlayShowReward(); }),
                                                 engine::CallFunc::create([this] { onMoveRewardInForegroundAnimation(); })}));
}

void DailyRewardPopupView::OnPlayShowReward() { AudioManager::getInstance()->PlayShowLevelDoneReward(); }

void DailyRewardPopupView::onMoveRewardInForegroundAnimation() {
    // The box has done its part, so the copies are hidden and restored while the reward is still
    // moving.
    ResetRewardAnimBoxes();
    if (!_reward) return;
    // A quarter turn every 2 seconds, repeated until onMoveRewardToBasket stops it.
    if (engine::Node* shine = _reward->getChildByTag(rewardui::kShineTag))
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, -90)));
    // Growing and moving run together for 0.5 s, then the labels appear and stay readable for 1 s.
    // Counted from the tap, the reward is in front at 1.25 s and leaves for the basket at 2.25 s.
    _reward->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(0.5f, _show), engine::ScaleTo::create(0.5f, 2.0f)}),
         engine::CallFunc::create([this] { onMoveCoinDownAndShowReward(); }), engine::DelayTime::create(1.0f),
         engine::CallFunc::create([this] { onMoveRewardToBasket(); })}));
}

void DailyRewardPopupView::ResetRewardAnimBoxes() {
    for (int i = 0; i < 3; ++i) {
        if (!_copies[i]) continue;
        _copies[i]->stopAllActions();
        _copies[i]->setVisible(false);
        _copies[i]->setPosition(_rest[i]);
        _copies[i]->setScale(1.0f);
    }
    _animating = nullptr;
}

void DailyRewardPopupView::onMoveCoinDownAndShowReward() {
    _congrats->setVisible(true);
    _quantityLabel->setString("+" + std::to_string(_quantity));
    _quantityLabel->setVisible(true);
}

void DailyRewardPopupView::onMoveRewardToBasket() {
    if (!_reward) return;
    if (engine::Node* shine = _reward->getChildByTag(rewardui::kShineTag)) shine->stopAllActions();
    // At most three copies fly, whatever the amount: a quantity of 50 sends three, a quantity of 2
    // sends two.
    const int n = std::min(_quantity, 3);
    for (int i = 0; i < n; ++i) {
        engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(_reward->getSpriteFrame());
        // Falls back to the whole texture when the picture yields no usable sprite frame.
        if (!copy) copy = engine::Sprite::createWithTexture(_reward->getTexture());
        if (!copy) continue;
        copy->setPosition(_reward->getPosition());
        _frame->addChild(copy, 0, rewardui::kFlyingCopyTag);
        engine::Vector<engine::FiniteTimeAction*> steps;
        // Staggers the copies by 0.05 s, so the third starts 0.1 s after the first.
        steps.pushBack(engine::DelayTime::create(0.05f * i));
        steps.pushBack(engine::Spawn::create({engine::MoveTo::create(0.5f, _basket), engine::ScaleTo::create(0.5f, 0.5f)}));
        // The drop sound and the closing step hang on the last copy, so they run once and after
        // the others have faded. For three copies the closing step comes 0.1 + 0.5 + 0.5 = 1.1 s
        // after the launch.
        const bool last = i == n - 1;
        if (last) steps.pushBack(engine::CallFunc::create([this] { onPlayRewardDrop(); }));
        steps.pushBack(engine::FadeOut::create(0.5f));
        if (last) steps.pushBack(engine::CallFunc::create([this] { onCleanupAndCloseAnimationReward(); }));
        copy->runAction(engine::Sequence::create(steps));
    }
    _reward->setVisible(false);
}

void DailyRewardPopupView::onPlayRewardDrop() { AudioManager::getInstance()->PlayDropCoins(); }

void DailyRewardPopupView::onCleanupAndCloseAnimationReward() {
    // Cleared first, so the popup no longer reports a running reveal while it grants and closes.
    _revealRunning = false;
    GrantRewardInDB();
    ClosePopup();
    _congrats->setVisible(false);
    _quantityLabel->setVisible(false);
    if (_reward) {
        _reward->setPosition(_centre);
        // The foreground step left the reward at double size, and a new reveal resets its position
        // but not its scale.
        _reward->setScale(1.0f);
        _reward->setVisible(false);
    }
    // The tag lookup returns one child at a time, so it is repeated up to the same cap of three
    // that limited the launch.
    for (int i = 0, n = std::min(_quantity, 3); i < n; ++i)
        if (engine::Node* copy = _frame->getChildByTag(rewardui::kFlyingCopyTag)) copy->removeFromParent();
}

void DailyRewardPopupView::AddRewardShine(engine::Sprite* picture) { rewardui::addShine(picture); }

void DailyRewardPopupView::GrantRewardInDB() {
    if (_granted || _rows.empty()) return;
    // Set before any crediting, so a second call in the same showing returns at the guard above.
    _granted = true;
    // A copy, so the values used below do not depend on _rows staying unchanged.
    const _DailyRewards row = _rows.front();
    LocalDBManager::getInstance()->setGrantedReward(row.Id);
    if (row.Type < 1 || row.Type > 5) return;
    // Type 2 with quantity 50 picks entry 1, calls IncrementCoins(50, true) and announces "50
    // Coins have been credited".
    const RewardKind& kind = kKinds[row.Type - 1];
    // Announced only once it was credited.
    if (!(EconomyManager::getInstance()->*kind.increment)(row.Quantity, true)) return;
    const std::string title = "Daily Reward";
    const std::string message = std::to_string(row.Quantity) + " " + kind.item + " have been credited";
    EventEconomyChanged event(ECONOMY_CHANGED_REWARD, title, message);
    EventManager::FireEvent(event);
    FirebaseEventsManager::LogEarnedIAP("DailyReward", kind.item, row.Quantity, 0);
    GlobalSettingManager::getInstance()->ShowToastMessage(title, message);
}
