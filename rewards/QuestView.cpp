/*
 * Shows the quests as a scrolling list of tiles, with a back and a settings button, a title and
 * the coin balance around it. init() builds the fixed parts and stores the measures that
 * LoadDataInUI later uses to place the list. LoadDataInUI rebuilds the list from QuestManager on
 * each call: AddLevelItem makes a tile and AddSublevelItems fills it. A tile shows either its
 * progress or a claim button, and a claim is handed on to a popup by quest id. Economy events
 * refresh the coin label alone, not the tiles.
 */
#include "rewards/QuestView.h"

#include <algorithm>
#include <cstdio>

#include "core/AudioManager.h"
#include "core/CustomMenu.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomSlider.h"
#include "core/EventManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "data/DBRecords.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "rewards/QuestManager.h"
#include "rewards/RewardWidgets.h"
#include "services/FirebaseEventsManager.h"

namespace {
const engine::Color4B kBlack(0, 0, 0, 255);
}

// Paired with the destructor: without the unregistering, an event could be delivered to a view
// that no longer exists.
QuestView::QuestView() { EventManager::RegisterForEvent(this, &QuestView::OnEconomyChanged); }

QuestView::~QuestView() { EventManager::UnRegisterForEvent(this, &QuestView::OnEconomyChanged); }

bool QuestView::init() {
    if (!BaseView::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    const float w = window.width, h = window.height;
    const rewardui::Margins m = rewardui::margins(window);
    _side = m.side;
    _top = m.top;
    _extra = m.extra;
    _widthFactor = m.widthFactor;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();

    engine::Sprite* backPicture = rewardui::picture("Back.png");
    // The back button's height is the unit for the vertical layout here and in LoadDataInUI;
    // without the picture, 6% of the window height stands in.
    _b = backPicture ? backPicture->getContentSize().height : 0.06f * h;
    float logoBottom = h;
    if (engine::Sprite* logo = rewardui::picture("AppLogo_Small.png")) {
        const float lh = logo->getContentSize().height;
        // The centre lies a third of the logo's height below the window's top, so the uppermost
        // sixth of the picture runs off the screen.
        float y = h - lh / 3;
        if (settings->IsSSDRes() || settings->IsSDRes()) y -= 1.5f * _top + _extra / 2;
        if (settings->IsHDRes()) y = h - 0.28f * lh;
        logo->setPosition(engine::Vec2(w / 2, y));
        // The drawn part of the logo is its upper three quarters.
        logoBottom = y - 0.25f * lh;
        addChild(logo, 1);
    }
    _back = rewardui::button("Back.png", [this](engine::Ref* s) { menuCallbackOnBack(s); });
    _settings = rewardui::button("Settings.png", [this](engine::Ref* s) { menuCallbackSettings(s); });
    if (!_back || !_settings) return false;
    // The wide spacer pushes the two buttons towards opposite edges: with w = 600, _b = 60 and a
    // factor of 1 it is 450 wide. The spacers are menu items too, so they get the callback that
    // does nothing.
    engine::Menu* top = engine::Menu::create(
        rewardui::spacer(engine::Size(0, _b), [this](engine::Ref* s) { menuCallbackBlank(s); }), _back,
        rewardui::spacer(engine::Size((w - 2.5f * _b) * _widthFactor, _b),
                         [this](engine::Ref* s) { menuCallbackBlank(s); }),
        _settings);
    top->alignItemsHorizontallyWithPadding(5);
    top->setPosition(engine::Vec2(w / 2, h - 0.8f * _b - _top));
    addChild(top, 2);

    _coinBox = rewardui::picture("RoundButtonNoBorder.png");
    if (!_coinBox) return false;
    const engine::Size box = _coinBox->getContentSize();
    // A filler text until showCoins() puts the real balance in. The label may be null, which
    // showCoins() checks.
    _coinLabel = rewardui::label("100", 0.6f * box.height, _coinBox);
    if (_coinLabel) _coinLabel->setPosition(engine::Vec2(0.4f * box.width, box.height / 2));
    if (engine::Sprite* coin = rewardui::picture("Coin.png")) {
        // Anchored at its right middle, the coin ends flush with the box's right edge whatever its
        // width.
        coin->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        coin->setPosition(engine::Vec2(box.width, box.height / 2));
        _coinBox->addChild(coin);
    }
    _coinBox->setPosition(engine::Vec2(w - _side - 0.6f * box.width, 0.7f * box.height + _top));
    addChild(_coinBox, 2);

    _title = rewardui::label("Quests", _b, this, true);
    if (!_title) return false;
    _title->enableOutline(kBlack, 2);
    // Below the logo where the lowered logo of the small layout classes would meet it.
    const float titleHalf = _title->getContentSize().height / 2;
    // The lower of the two heights wins. With h = 1000, _b = 60, _top = 10 and no extra, the first
    // is 870; a logo ending at 880 and a half title of 30 give 850, which is used.
    _title->setPosition(engine::Vec2(w / 2, std::min(h - 2 * _b - _top - _extra, logoBottom - titleHalf)));
    _title->setLocalZOrder(2);

    // Remembered here because the tiles and the scroll length are computed from it later.
    if (engine::Sprite* tile = rewardui::picture("LevelTile.png")) _rowSize = tile->getContentSize();
    setVisible(false);
    return true;
}

// An unknown type gives an empty name; AddSublevelItems leaves out a reward for which it gets no
// picture.
std::string QuestView::GetRewardSpriteName(_enumEconomyType type) {
    switch (type) {
        case ECONOMY_HINT: return "DailyRewardHint.png";
        case ECONOMY_ARROW: return "DailyRewardArrow.png";
        case ECONOMY_BOMB: return "DailyRewardBomb.png";
        case ECONOMY_ROCKET: return "DailyRewardRocket.png";
        case ECONOMY_COINS: return "DailyRewardCoin.png";
        default: return "";
    }
}

// The fraction is cut off, so 2 of 3 gives 66. A target of 0 or less gives 0 instead of a division
// by zero. Progress past the target exceeds 100, 12 of 10 giving 120, but the bar is hidden by
// then.
int QuestView::ProgressPercent(int progress, int target) {
    if (target <= 0) return 0;
    return static_cast<int>(static_cast<double>(progress) / target * 100);
}

void QuestView::LoadDataInUI() {
    int particles = 0;
    const std::string background = GlobalSettingManager::getInstance()->getCurrentSublevelBGImage(particles);
    if (_background && !background.empty()) {
        _background->setTexture(background);
    }
    const std::map<int, _QuestData>& quests = QuestManager::getInstance()->GetAllQuests();
    // With no quests loaded, a list built earlier stays as it is; the coins are still refreshed
    // below.
    if (!quests.empty()) {
        // The rows hold plain pointers to nodes inside the old list, so the pointers are dropped
        // together with it, before new tiles are made.
        if (_list) _list->removeFromParent();
        _list = nullptr;
        _listMenu = nullptr;
        _rows.clear();
        const engine::Size window = engine::Director::getInstance()->getVisibleSize();
        const float w = window.width, h = window.height;
        engine::Vector<engine::MenuItem*> items;
        for (const auto& entry : quests) {
            const _QuestData& quest = entry.second;
            AddLevelItem(quest.Id, quest.name, quest.rewards, quest.target, quest.progress, items,
                         quest.questtype == QUEST_TYPE_DAILY);
        }
        _listMenu = CustomMenu::createWithArraySpecial(items);
        _list = engine::ui::ScrollView::create();
        if (_listMenu && _list) {
            _listMenu->alignItemsVerticallyWithPadding(10);
            // The list runs from below the title down to the coin box.
            const float listTop = h - 3 * _b - 2 * _top;
            // The upper edge of the coin box, so that the tiles are not drawn over the balance.
            const float listBottom = _coinBox ? _coinBox->getPosition().y + _coinBox->getContentSize().height / 2 : 0;
            const float t = _rowSize.height;
            const float n = static_cast<float>(items.size());
            // One tile height of margin plus 1.03 heights for each item: with t = 100 and 16
            // items, 100 + 1648 = 1748.
            const float content = t + 1.03f * t * n + (GlobalSettingManager::getInstance()->IsSSDRes() ? 2 * t : 0);
            _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
            _list->setBounceEnabled(true);
            _list->setClippingEnabled(true);
            _list->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            // The clamp guards against a negative height when the title and the coin box leave no
            // space between them.
            _list->setContentSize(engine::Size(w, std::max(0.0f, listTop - listBottom)));
            _list->setPosition(engine::Vec2(w / 2, listTop));
            _list->setInnerContainerSize(engine::Size(w, content));
            // The menu is placed by its centre, half the tile block below a margin of half a tile:
            // 1748 - 824 - 50 = 874 in the same example. The extra height on IsSSDRes screens
            // therefore falls entirely below the last tile.
            _listMenu->setPosition(engine::Vec2(w / 2, content - 0.515f * t * n - 0.5f * t));
            _list->addChild(_listMenu);
            // Done after the sizes and the content are set, so that the list opens at its first
            // quest.
            _list->jumpToTop();
            addChild(_list, 1);
        }
    }
    showCoins();
    AudioManager::getInstance()->PlayMainTheme();
}

void QuestView::AddLevelItem(int id, const std::string& name, const std::vector<_QuestReward>& rewards, int target,
                             int progress, engine::Vector<engine::MenuItem*>& items, bool isDaily) {
    engine::Sprite* tile = rewardui::picture("LevelTile.png");
    if (!tile) return;
    // Black at an opacity of 125 makes the tile a half-transparent dark plate over the background.
    tile->setColor(engine::Color3B(0, 0, 0));
    tile->setOpacity(125);
    // The tint is the tile's own: its texts and pictures keep their colours.
    tile->setCascadeColorEnabled(false);
    tile->setCascadeOpacityEnabled(false);
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(tile, nullptr, [this](engine::Ref* s) { menuCallbackBlank(s); });
    // The quest id itself is stored in the pointer, not an address, so there is nothing to free.
    item->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    items.pushBack(item);
    _rows[id].tile = tile;
    AddSublevelItems(id, tile, name, rewards, target, progress, isDaily);
}

void QuestView::AddSublevelItems(int id, engine::Sprite* tile, const std::string& name,
                                 const std::vector<_QuestReward>& rewards, int target, int progress, bool isDaily) {
    // The row was created by AddLevelItem. Here t is the tile's width and th its height, unlike in
    // LoadDataInUI, where t is the height.
    Row& row = _rows[id];
    const float t = _rowSize.width, th = _rowSize.height;
    LanguageManager* texts = LanguageManager::getInstance();
    row.heading = rewardui::label(isDaily ? "Daily Quest" : "Quest", 0.1f * th, tile, true);
    row.name = rewardui::label(name, 0.1f * th, tile, true);
    if (!row.heading || !row.name) return;
    const float headingHeight = row.heading->getContentSize().height;
    row.heading->setPosition(engine::Vec2(t / 2, th - 0.6f * headingHeight));
    row.name->setPosition(engine::Vec2(t / 2, th - 1.6f * headingHeight));
    // Long names shrink to 95% of the tile's width: on a tile 400 wide, a name of 475 is scaled to
    // 0.8.
    if (row.name->getContentSize().width > 0.95f * t) row.name->setScale(0.95f * t / row.name->getContentSize().width);

    // The bar (or the claim button) fills the space between the name and the rewards along the bottom.
    const float nameBottom = row.name->getPosition().y - row.name->getContentSize().height * row.name->getScaleY() / 2;
    float rewardsTop = 0.2f * th;
    if (engine::Sprite* coinPicture = rewardui::picture("DailyRewardCoin.png"))
        rewardsTop += 0.75f * coinPicture->getContentSize().height / 2;
    // Clamped at 0 for tiles so low that the name reaches down to the rewards.
    const float middle = std::max(0.0f, nameBottom - rewardsTop);
    const float barY = rewardsTop + middle / 2;
    if (CustomSlider* bar = CustomSlider::create()) {
        using Res = engine::ui::Widget::TextureResType;
        bar->loadBarTexture("BadgeCompleteOuter.png", Res::PLIST);
        bar->loadProgressBarTexture("BadgeCompleteInner.png", Res::PLIST);
        bar->loadSlidBallTextures("", "", "", Res::PLIST);
        // From here the slider is set up as a plain progress display: 100 is full, and touches
        // must not move it.
        bar->setMaxPercent(100);
        bar->setTouchEnabled(false);
        bar->setEnabled(false);
        bar->setScale(1.5f);
        bar->SetInnerColor(engine::Color3B(192, 124, 51));
        bar->setPercent(ProgressPercent(progress, target));
        bar->setPosition(engine::Vec2(t / 2, barY));
        tile->addChild(bar, 1);
        row.bar = bar;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d", progress, target);
    row.progress = rewardui::label(text, 0.1f * th, tile, true);
    if (row.progress) {
        row.progress->enableOutline(kBlack, 2);
        // The bar is drawn at 1.5 times its size while its content size is unscaled, so half its
        // visible height is 0.75 of that.
        const float barHalf = row.bar ? 0.75f * row.bar->getContentSize().height : 0;
        const float half = row.progress->getContentSize().height / 2;
        // The count sits just above the bar, but is lowered where it would run into the name.
        row.progress->setPosition(engine::Vec2(0.8f * t, std::min(barY + barHalf + half, nameBottom - half)));
    }

    CustomMenu* menu = nullptr;
    engine::Vector<engine::MenuItem*> buttons;
    if (engine::Sprite* picture = rewardui::picture("RoundButton.png")) {
        // The states need sprites of their own, because a node can have just one parent.
        engine::Sprite* pressed = rewardui::picture("RoundButton.png");
        engine::Sprite* disabled = rewardui::picture("RoundButton.png");
        auto* claim = CustomMenuItemSprite::create(picture, pressed, disabled,
                                                   [this](engine::Ref* s) { OnRewardClaim(s); }, true);
        const engine::Size size = claim->getContentSize();
        if (engine::Label* label = rewardui::label(texts->getLangString("quest_claim_reward"), 0.6f * size.height, claim))
            label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        // OnRewardClaim reads the quest id back from here, as the button is the sender it
        // receives.
        claim->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
        // Shrinks a button that is too high to 90% of the gap: 80 high in a gap of 60 gets 54 / 80
        // = 0.675.
        if (size.height > 0.9f * middle && size.height > 0) claim->setScale(0.9f * middle / size.height);
        claim->setPosition(engine::Vec2(t / 2, barY));
        buttons.pushBack(claim);
        row.claim = claim;
    }
    // The claim button and the bar share one place in the tile. Both are built, and this decides
    // which of them is seen.
    const bool done = progress >= target;
    if (row.claim) row.claim->setVisible(done);
    if (row.bar) row.bar->setVisible(!done);
    if (row.progress) row.progress->setVisible(!done);

    // Rewards along the bottom, each picture with its "+amount" to its right.
    engine::Sprite* coin = rewardui::picture("DailyRewardCoin.png");
    // This coin is not added to the tile; its width serves as the spacing between the rewards.
    const float coinWidth = coin ? coin->getContentSize().width : 0;
    std::vector<engine::MenuItem*> rewardItems;
    bool rockets = false;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const _QuestReward& reward = rewards[i];
        engine::Sprite* icon = rewardui::picture(GetRewardSpriteName(static_cast<_enumEconomyType>(reward.type)));
        if (!icon) continue;
        rockets = rockets || reward.type == ECONOMY_ROCKET;
        icon->setScale(0.75f);
        // The holder joins picture and amount into one menu item. Its rectangle gives it the
        // combined width, which the horizontal alignment needs.
        engine::Node* holder = engine::Sprite::create();
        const engine::Size iconSize = icon->getContentSize() * 0.75f;
        engine::Label* amount = rewardui::label("+" + std::to_string(reward.amount), 0.15f * th, nullptr, true);
        const float amountWidth = amount ? amount->getContentSize().width : 0;
        static_cast<engine::Sprite*>(holder)->setTextureRect(
            engine::Rect(0, 0, iconSize.width + amountWidth, std::max(iconSize.height, 1.0f)));
        // Hides the holder's own surface; with cascading off, the picture and the amount on it
        // stay visible.
        holder->setOpacity(0);
        holder->setCascadeOpacityEnabled(false);
        icon->setPosition(engine::Vec2(iconSize.width / 2, iconSize.height / 2));
        holder->addChild(icon);
        if (amount) {
            amount->enableOutline(kBlack, 2);
            amount->setPosition(engine::Vec2(iconSize.width + amountWidth / 2, iconSize.height / 2));
            holder->addChild(amount);
        }
        auto* item = engine::MenuItemSprite::create(holder, nullptr, [this](engine::Ref* s) { menuCallbackBlank(s); });
        rewardItems.push_back(item);
        row.rewards.push_back(item);
    }
    CustomMenu* rewardMenu = nullptr;
    if (!rewardItems.empty()) {
        engine::Vector<engine::MenuItem*> list;
        for (std::size_t i = 0; i < rewardItems.size(); ++i) {
            // Exactly two rewards get an additional gap between them, which moves them further
            // apart than a row of three.
            if (i == 1 && rewardItems.size() == 2)
                list.pushBack(
                    rewardui::spacer(engine::Size(coinWidth / 3, 1), [this](engine::Ref* s) { menuCallbackBlank(s); }));
            list.pushBack(rewardItems[i]);
        }
        rewardMenu = CustomMenu::createWithArraySpecial(list);
        rewardMenu->alignItemsHorizontallyWithPadding(coinWidth);
        float y = 0.2f * th;
        // One or two rewards including a rocket hang a tenth of the first item's height lower.
        if (rockets && rewardItems.size() <= 2) y -= 0.1f * rewardItems[0]->getContentSize().height;
        rewardMenu->setPosition(engine::Vec2(t / 2, y));
        tile->addChild(rewardMenu, 1);
    }
    menu = CustomMenu::createWithArraySpecial(buttons);
    // With the menu at the tile's origin, the claim button's position counts in tile coordinates,
    // like that of the bar it replaces.
    menu->setPosition(engine::Vec2(0, 0));
    tile->addChild(menu, 2);
}

// Credits nothing itself: it logs the tap, notes the quest and opens the claim popup over the
// launch view.
void QuestView::OnRewardClaim(engine::Ref* sender) {
    auto* node = static_cast<engine::Node*>(sender);
    const int id = node ? static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())) : 0;
    // A null sender or an item without an id gives 0 and is ignored, so quest ids have to be
    // positive.
    if (id <= 0) return;
    FirebaseEventsManager::LogEventOneParam("event_quest_reward_claim", "claim", id);
    // Set before the popup is shown, so that the id is in place when the popup opens.
    GlobalSettingManager::getInstance()->SetRewardClaimQuestId(id);
    ViewManager::GetInstance()->switchView(VIEW_LAUNCH);
    ViewManager::GetInstance()->showPopupView(POPUP_CLAIM_REWARD);
}

// The event is just a signal here; the balance comes from the database, not from the event's
// contents.
void QuestView::OnEconomyChanged(EventEconomyChanged*) { showCoins(); }

void QuestView::showCoins() {
    _UserDetails details;
    // If the user's details cannot be read, the label keeps its last text.
    if (!_coinLabel || !LocalDBManager::getInstance()->getUserDetails(details)) return;
    _coinLabel->setString(std::to_string(details.Coins));
}

void QuestView::menuCallbackOnBack(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_LAUNCH); }

void QuestView::menuCallbackSettings(engine::Ref*) { ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS); }

void QuestView::menuCallbackRightNav(engine::Ref*) { ViewManager::GetInstance()->switchView(VIEW_SUBLEVEL); }

void QuestView::ScrollToGivenLevel(int n) {
    if (n <= 0 || !_list || _rows.empty()) return;
    // n counts from 1: with 16 rows, n = 5 gives 100 * 4 / 16 = 25 percent. A number beyond the
    // last row is held at 100.
    const float percent = std::min(100.0f, 100.0f * (n - 1) / static_cast<float>(_rows.size()));
    _list->jumpToPercentVertical(percent);
}
