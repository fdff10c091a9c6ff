/*
 * Plays the opening of a reward box for a quest and claims the quest's rewards at the end.
 * LoadDataInUI turns the rewards into pairs of icon and amount in _slots and has the red box open
 * by itself shortly after. From there each animation ends in a callback that starts the next: the
 * box moves, the lid swings, the icons rise and grow, and small copies fly off. The last copy
 * triggers the cleanup, which makes the claim, closes the popup and switches to the quest view.
 * The sprites are built once in init and put back to their starting state for the next opening.
 */
#include "rewards/ClaimRewardPopupView.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "engine/actions/Action.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "rewards/QuestManager.h"
#include "rewards/RewardWidgets.h"

namespace {
// The three box tables share one index with _full, _bottoms, _lids and _rest: 0 is blue, 1 red, 2
// yellow.
const char* const kFull[] = {"BlueFullBox.png", "RedFullBox.png", "YellowFullBox.png"};
const char* const kBottom[] = {"BlueBoxBottom.png", "RedBoxBottom.png", "YellowBoxBottom.png"};
const char* const kLid[] = {"BlueBoxTop.png", "RedBoxTop.png", "YellowBoxTop.png"};
const char* const kIcons[] = {"DailyRewardCoin.png", "DailyRewardHint.png", "DailyRewardBomb.png",
                              "DailyRewardArrow.png", "DailyRewardRocket.png"};
constexpr int kRed = 1;

// Maps a reward type to its place in kIcons, so the two must keep the same order. A type without a
// picture gives -1 and gets no slot; the claim goes by quest id and does not depend on the slots.
int iconIndex(int type) {
    switch (type) {
        case ECONOMY_COINS: return 0;
        case ECONOMY_HINT: return 1;
        case ECONOMY_BOMB: return 2;
        case ECONOMY_ARROW: return 3;
        case ECONOMY_ROCKET: return 4;
        default: return -1;
    }
}
}  // namespace

ClaimRewardPopupView::ClaimRewardPopupView() { setPopupType(POPUP_CLAIM_REWARD); }

bool ClaimRewardPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    if (_closeButton) _closeButton->setVisible(false);
    const float pw = _frameSize.width, ph = _frameSize.height, c = 0.11f * pw;
    LanguageManager* texts = LanguageManager::getInstance();
    _title = rewardui::label(texts->getLangString("quest_reward"), c, _frame);
    _message = rewardui::message(texts->getLangString("quest_reward_message"), 0.5f * c,
                                 engine::Size(0.75f * pw, 0.2f * ph), _frame);
    if (!_title || !_message) return false;
    _title->setPosition(engine::Vec2(pw / 2, ph - c));
    _message->setPosition(engine::Vec2(pw / 2, ph - 2.5f * c));
    float y = ph - 3 * c - 0.2f * ph;
    if (engine::Sprite* banner = rewardui::picture("FreeBanner.png")) {
        banner->setColor(engine::Color3B(0, 0, 0));
        banner->setPosition(engine::Vec2(pw / 2, y));
        // Moves y from the banner's centre to its lower edge. Without the banner picture y stays
        // put and the boxes sit that much higher.
        y -= banner->getContentSize().height / 2;
        _frame->addChild(banner, 0);
    }
    const engine::MenuItem::ccMenuCallback callbacks[] = {
        [this](engine::Ref* sender) { menuCallbackReward1(sender); },
        [this](engine::Ref* sender) { menuCallbackReward2(sender); },
        [this](engine::Ref* sender) { menuCallbackReward3(sender); }};
    engine::Menu* row = rewardui::buttonRow(kFull, callbacks, _full);
    if (!row) return false;
    const engine::Size box = _full[0]->getContentSize();
    _boxHeight = box.height;
    const float rowY = y - 0.6f * box.height;
    row->setPosition(engine::Vec2(pw / 2, rowY));
    _frame->addChild(row, 1);
    // Leaves just the red box on view, the one LoadDataInUI will open.
    _full[0]->setVisible(false);
    _full[2]->setVisible(false);
    for (int i = 0; i < 3; ++i) {
        _bottoms[i] = rewardui::picture(kBottom[i]);
        _lids[i] = rewardui::picture(kLid[i]);
        if (!_bottoms[i] || !_lids[i]) return false;
        // The buttons' positions count from the row, which stands at pw / 2, while the bottoms are
        // children of the frame, hence the sum. The place is kept so that ResetRewardAnimBoxes can
        // return the box to it.
        _rest[i] = engine::Vec2(pw / 2 + _full[i]->getPosition().x, rowY - 0.1f * box.height);
        _bottoms[i]->setPosition(_rest[i]);
        // Anchored at its lower left corner and set on the box's upper left corner, the lid turns
        // about that point as on a hinge. As a child of the bottom it also follows the box's move
        // and growth.
        _lids[i]->setAnchorPoint(engine::Vec2(0, 0));
        _lids[i]->setPosition(engine::Vec2(0, _bottoms[i]->getContentSize().height));
        _bottoms[i]->addChild(_lids[i]);
        _bottoms[i]->setVisible(false);
        _lids[i]->setVisible(false);
        _frame->addChild(_bottoms[i], 2);
    }
    // All heights derive from the row: with rowY 500 and a box 100 high, the box settles at 430,
    // the icons line up at 580, they grow at 480, and the congratulation stands at 680. The
    // copies' target lies outside the frame, past its lower right corner.
    _settle = engine::Vec2(pw / 2, rowY - 0.7f * box.height);
    _rowY = _settle.y + 1.5f * box.height;
    _centre = engine::Vec2(pw / 2, _settle.y + 0.5f * box.height);
    _flyTo = engine::Vec2(pw * 1.1f, -0.1f * ph);
    for (int i = 0; i < 5; ++i) {
        _icons[i] = rewardui::picture(kIcons[i]);
        if (!_icons[i]) return false;
        AddRewardShine(_icons[i]);
        // The icons wait hidden where the box will settle, so they seem to rise out of it.
        _icons[i]->setPosition(_settle);
        _icons[i]->setVisible(false);
        _frame->addChild(_icons[i], 3);
    }
    _congrats = rewardui::label(texts->getLangString("dailyreward_congrats"), 0.08f * pw, _frame);
    if (!_congrats) return false;
    _congrats->setPosition(engine::Vec2(pw / 2, _rowY + box.height));
    _congrats->setVisible(false);
    setVisible(false);
    return true;
}

void ClaimRewardPopupView::LoadDataInUI() {
    BaseSmallPopupView::LoadDataInUI();
    // The popup is reused, so the slots of the previous quest have to go first.
    _slots.clear();
    const int id = GlobalSettingManager::getInstance()->GetRewardClaimQuestId();
    if (id == 0) return;
    _QuestData quest;
    QuestManager::getInstance()->GetQuest(id, quest);
    for (const _QuestReward& reward : quest.rewards) {
        const int index = iconIndex(reward.type);
        // The limit of four matches the places in onStartRewardAnimation, which indexes them by
        // slot; a fifth slot would read past their end.
        if (index >= 0 && _slots.size() < 4) _slots.emplace_back(_icons[index], reward.amount);
    }
    if (quest.rewards.empty()) return;
    _full[0]->setVisible(false);
    _full[kRed]->setVisible(true);
    _full[2]->setVisible(false);
    scheduleOnce(engine::schedule_selector(&ClaimRewardPopupView::OnForceRewardBoxClick), 0.1f);
}

// Only the forced opening passes claim as true. A tap on a box plays the same animation without
// asking for a claim.
void ClaimRewardPopupView::openBox(int colour, bool claim) {
    if (claim) _claimPending = true;
    for (engine::MenuItem* full : _full) full->setVisible(false);
    ShowAndAnimate(_bottoms[colour], _lids[colour]);
}

void ClaimRewardPopupView::OnForceRewardBoxClick(float) { openBox(kRed, true); }
void ClaimRewardPopupView::menuCallbackReward1(engine::Ref*) { openBox(0, false); }
void ClaimRewardPopupView::menuCallbackReward2(engine::Ref*) { openBox(1, false); }
void ClaimRewardPopupView::menuCallbackReward3(engine::Ref*) { openBox(2, false); }

void ClaimRewardPopupView::ShowAndAnimate(engine::Sprite* bottom, engine::Sprite* lid) {
    bottom->setVisible(true);
    lid->setVisible(true);
    bottom->stopAllActions();
    _openingBottom = bottom;
    _openingLid = lid;
    // Timed from here, the lid starts at 0.5 s, the icons at 0.75 s, their growth at 1 s, the
    // congratulation shows at 1.5 s and the copies leave at 2.5 s. With three copies the cleanup
    // comes at about 3.6 s.
    bottom->runAction(engine::Sequence::create({engine::MoveTo::create(0.25f, _settle), engine::ScaleTo::create(0.25f, 1.2f),
                                                engine::CallFunc::create([this] { onStartBoxTopMovement(); })}));
}

void ClaimRewardPopupView::onStartBoxTopMovement() {
    // ResetRewardAnimBoxes clears this pointer, and the chain ends here if that has happened.
    if (!_openingLid) return;
    _openingLid->runAction(engine::Sequence::create(
        {engine::RotateBy::create(0.25f, -90), engine::CallFunc::create([this] { onStartRewardAnimation(); })}));
}

void ClaimRewardPopupView::onStartRewardAnimation() {
    const float x = _settle.x, d = _openingBottom ? _openingBottom->getContentSize().width : 0, y = _rowY;
    std::vector<engine::Vec2> places;
    // With x 300 and a box 120 wide, one icon goes to 300, two to 180 and 420, three to 180, 300
    // and 420, and a fourth to 540.
    switch (_slots.size()) {
        case 1: places = {{x, y}}; break;
        case 2: places = {{x - d, y}, {x + d, y}}; break;
        default: places = {{x - d, y}, {x, y}, {x + d, y}, {x + 2 * d, y}}; break;
    }
    for (std::size_t k = 0; k < _slots.size(); ++k) {
        engine::Sprite* icon = _slots[k].first;
        icon->setVisible(true);
        const bool first = k == 0;
        engine::Vector<engine::FiniteTimeAction*> steps;
        steps.pushBack(engine::MoveTo::create(0.25f, places[k]));
        // Only the first icon carries the sound, so it plays once however many icons rise
        // together.
        if (first) steps.pushBack(engine::CallFunc::create([this] { OnPlayShowReward(); }));
        steps.pushBack(engine::CallFunc::create([this, icon] { onMoveRewardInForegroundAnimation(icon); }));
        icon->runAction(engine::Sequence::create(steps));
    }
}

void ClaimRewardPopupView::OnPlayShowReward() { AudioManager::getInstance()->PlayShowLevelDoneReward(); }

void ClaimRewardPopupView::onMoveRewardInForegroundAnimation(engine::Sprite* icon) {
    // Called on each icon's arrival; the repeats only set the same resting state again.
    ResetRewardAnimBoxes();
    int amount = 0;
    for (const auto& slot : _slots)
        if (slot.first == icon) amount = slot.second;
    // Turns without end, a quarter turn every 2 s, until onMoveRewardToBasket stops it.
    if (engine::Node* shine = icon->getChildByTag(rewardui::kShineTag))
        shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, -90)));
    icon->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(0.5f, _centre),
                                engine::ScaleTo::create(0.5f, 2.0f)}),
         engine::CallFunc::create([this] { onMoveCoinDownAndShowReward(); }), engine::DelayTime::create(1.0f),
         engine::CallFunc::create([this, icon, amount] { onMoveRewardToBasket(icon, amount); })}));
}

void ClaimRewardPopupView::onMoveCoinDownAndShowReward() { _congrats->setVisible(true); }

void ClaimRewardPopupView::onMoveRewardToBasket(engine::Sprite* icon, int amount) {
    if (engine::Node* shine = icon->getChildByTag(rewardui::kShineTag)) shine->stopAllActions();
    // The copies only suggest the amount: 2 gives two, 50 gives three.
    const int n = std::min(amount, 3);
    for (int k = 0; k < n; ++k) {
        engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(icon->getSpriteFrame());
        if (!copy) continue;
        copy->setPosition(icon->getPosition());
        _frame->addChild(copy, 0, rewardui::kFlyingCopyTag);
        engine::Vector<engine::FiniteTimeAction*> steps;
        steps.pushBack(engine::DelayTime::create(0.05f * k));
        steps.pushBack(engine::Spawn::create({engine::MoveTo::create(0.5f, _flyTo), engine::ScaleTo::create(0.5f, 0.5f)}));
        // The copies start 0.05 s apart and take equally long, so the last one made is also the
        // last to finish. It alone carries the drop sound and the cleanup.
        const bool last = k == n - 1;
        if (last) steps.pushBack(engine::CallFunc::create([this] { onPlayRewardDrop(); }));
        steps.pushBack(engine::FadeOut::create(0.5f));
        if (last)
            steps.pushBack(engine::CallFunc::create([this, icon, amount] { onCleanupAndCloseAnimationReward(icon, amount); }));
        copy->runAction(engine::Sequence::create(steps));
    }
    icon->setVisible(false);
}

void ClaimRewardPopupView::onPlayRewardDrop() { AudioManager::getInstance()->PlayDropCoins(); }

void ClaimRewardPopupView::onCleanupAndCloseAnimationReward(engine::Sprite* icon, int amount) {
    // Each icon's flight ends here, but the claim covers the whole quest by its id. The flag lets
    // the first arrival claim, close and switch views; later ones only tidy up.
    if (_claimPending) {
        QuestManager::getInstance()->ProcessQuestRewardsClaim(GlobalSettingManager::getInstance()->GetRewardClaimQuestId());
        ClosePopup();
        ViewManager::GetInstance()->switchView(VIEW_QUEST);
        _claimPending = false;
    }
    _congrats->setVisible(false);
    icon->stopAllActions();
    // Restores the place and scale that init gave the icon, ready for the next opening.
    icon->setPosition(_settle);
    icon->setScale(1.0f);
    icon->setVisible(false);
    // The copies share one tag and getChildByTag returns one child per call, so the loop runs once
    // for each copy made, twice for an amount of 2.
    for (int k = 0, n = std::min(amount, 3); k < n; ++k)
        if (engine::Node* copy = _frame->getChildByTag(rewardui::kFlyingCopyTag)) copy->removeFromParent();
}

void ClaimRewardPopupView::ResetRewardAnimBoxes() {
    for (int i = 0; i < 3; ++i) {
        _bottoms[i]->setVisible(false);
        _lids[i]->setVisible(false);
        // The lid is opened by a relative turn, so it must go back to 0; otherwise the next
        // opening would start at -90 and end at -180.
        _lids[i]->setRotation(0);
        _bottoms[i]->stopAllActions();
        _bottoms[i]->setPosition(_rest[i]);
        _bottoms[i]->setScale(1.0f);
    }
    _openingBottom = nullptr;
    _openingLid = nullptr;
}

void ClaimRewardPopupView::AddRewardShine(engine::Sprite* sprite) { rewardui::addShine(sprite); }

// The argument affects the red box alone; the other two are hidden either way.
void ClaimRewardPopupView::ShowRewards(bool show) {
    _full[kRed]->setVisible(show);
    _full[0]->setVisible(false);
    _full[2]->setVisible(false);
}

// Makes the same claim as the cleanup, but leaves _claimPending, the popup and the current view as
// they are.
void ClaimRewardPopupView::GrantRewardInDB() {
    QuestManager::getInstance()->ProcessQuestRewardsClaim(GlobalSettingManager::getInstance()->GetRewardClaimQuestId());
}
