/*
 * Builds a popup with a "+100" banner and a column of three buttons, each leading to a kind of ad.
 * init lays everything out from the top down, measuring each piece before placing the next, and
 * shrinks the buttons when the frame is short. A tap asks AdManager whether that kind of ad is
 * available, then either plays it or shows a toast. No coins are credited in these callbacks.
 */
#include "rewards/EarnCoinsPopupView.h"

#include <algorithm>

#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "services/AdManager.h"
#include "services/PopupParts.h"

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);
}

EarnCoinsPopupView::EarnCoinsPopupView() { setPopupType(POPUP_EARN_COINS); }

bool EarnCoinsPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    const bool ssd = settings->IsSSDRes();
    const float w = _frameSize.width, h = _frameSize.height;
    // f is the title's font size and the vertical spacing unit: a frame 1000 wide gives 110 on mid
    // or SSD resolutions and 100 on others.
    const float f = (settings->IsMidRes() || ssd ? 0.11f : 0.10f) * w;
    LanguageManager* texts = LanguageManager::getInstance();

    _title = popupparts::addLabel(_frame, texts->getLangString("earncoins_freecoins"), f, kWhite,
                                  engine::Vec2(w / 2, h - 1.4f * f));
    const engine::Size box(0.75f * w, 0.2f * h);
    _message = popupparts::addWrappedText(_frame, texts->getLangString("earncoins_message"),
                                          FontManager::getGridFontName(), f / 2, kWhite, box, engine::Vec2(0.5f, 1.0f),
                                          engine::Vec2(w / 2, h - 2.5f * f));
    if (!_title || !_message) return false;

    // Placed provisionally, because the final height depends on the size of the banner itself and
    // of the text as drawn.
    _banner = popupparts::addBanner(_frame, engine::Vec2(w / 2, h - 3 * f - box.height));
    if (!_banner) return false;
    const engine::Size banner = _banner->getContentSize();
    // The message hangs from its top edge at h - 2.5f, so subtracting its drawn height gives the
    // bottom of the text.
    const float bannerY = popupparts::bannerY(h - 3 * f - box.height, h - 2.5f * f - popupparts::drawnHeight(_message),
                                              banner.height);
    _banner->setPositionY(bannerY);
    const float e = ssd ? 0.1f * banner.height : 0;
    // The amount is fixed text. It is created at the origin because its position depends on its
    // own width.
    _reward = popupparts::addLabel(_banner, "+100", 0.4f * banner.height, kWhite, engine::Vec2());
    if (!_reward) return false;
    const float rewardWidth = _reward->getContentSize().width;
    // The label shifts left to make room for the coins: with a banner 600 wide and a label 120
    // wide, the label goes to x 260 and the coins to 384.
    _reward->setPosition(engine::Vec2(banner.width / 2 - rewardWidth / 3, banner.height / 2 + e));
    _coins = engine::Sprite::createWithSpriteFrameName("FreeCoins.png");
    if (_coins) {
        // The picture is larger than the banner: it is brought down to sit on it beside the label.
        const engine::Size own = _coins->getContentSize();
        // The smaller ratio wins, so the picture fits both limits: 200 by 140 beside a label 120
        // wide on a banner 100 high gives min(0.5, 0.6) = 0.5. The size check avoids dividing by
        // zero.
        if (own.width > 0 && own.height > 0)
            _coins->setScale(std::min(0.7f * banner.height / own.height, rewardWidth / own.width));
        _coins->setPosition(engine::Vec2(banner.width / 2 + 0.7f * rewardWidth, banner.height / 2 + e));
        _banner->addChild(_coins, 1);
    }

    struct Button {
        const char* key;
        const char* icon;
        void (EarnCoinsPopupView::*callback)(engine::Ref*);
    };
    // The order here is the order on screen and in _buttons, _icons and _labels.
    const Button kButtons[] = {{"earncoins_video", "WatchVideo.png", &EarnCoinsPopupView::menuCallbackWatchVideo},
                               {"earncoins_offers", "Offers.png", &EarnCoinsPopupView::menuCallbackWatchOffers},
                               {"earncoins_surveys", "Survey.png", &EarnCoinsPopupView::menuCallbackWatchSurveys}};
    // The column sits under the banner; where the frame is too short for it, the buttons are drawn smaller so
    // the last one stays clear of the frame's rim.
    float scale = 1.0f;
    // Made only to measure the button height; it is not added to the scene.
    if (engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("EarnCoinsButton.png")) {
        const float room = bannerY - banner.height / 2 - 0.06f * h;
        // Three buttons and two gaps of 0.2 make 3.4 heights. The column's middle sits 2 heights
        // below the banner, so its lower end is at 2 + 1.7 = 3.7.
        const float needed = 3.7f * probe->getContentSize().height;
        // Buttons 100 high need 370, so a room of 296 gives a scale of 0.8.
        if (needed > room && room > 0) scale = room / needed;
    }
    for (const Button& b : kButtons) {
        auto callback = b.callback;
        engine::Label* label = nullptr;
        engine::MenuItem* item = popupparts::makeButton(
            "EarnCoinsButton.png", texts->getLangString(b.key), 0.1f, true,
            [this, callback](engine::Ref* sender) { (this->*callback)(sender); }, scale, &label);
        if (!item) return false;
        const engine::Size button = item->getContentSize();
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(b.icon);
        if (icon) {
            // The icon is kept within the button's height, and the text moves right of it when they would meet.
            const engine::Size own = icon->getContentSize();
            // Shrinks a tall icon but never enlarges a small one.
            if (own.height > 0) icon->setScale(std::min(1.0f, 0.9f * button.height / own.height));
            const float iconWidth = own.width * icon->getScaleX();
            icon->setPosition(engine::Vec2(iconWidth, button.height / 2));
            item->addChild(icon, 1);
            if (label) {
                const float labelWidth = label->getContentSize().width;
                // Takes the button's middle unless the icon is in the way. With a button 400 wide,
                // an icon 60 and a label 260, it picks max(200, 90 + 20 + 130) = 240, so the text
                // begins 20 past the icon.
                const float x = std::max(button.width / 2, 1.5f * iconWidth + 0.05f * button.width + labelWidth / 2);
                label->setPositionX(x);
            }
        }
        // Pushed even when null, so one index means the same button in all three lists.
        _icons.push_back(icon);
        _labels.push_back(label);
        _buttons.push_back(item);
    }
    engine::Menu* menu = engine::Menu::create(_buttons[0], _buttons[1], _buttons[2]);
    const float buttonHeight = _buttons[0]->getContentSize().height;
    menu->alignItemsVerticallyWithPadding(0.2f * buttonHeight);
    // Puts the top of the column 0.3 button heights below the banner's lower edge.
    menu->setPosition(engine::Vec2(w / 2, bannerY - banner.height / 2 - 2 * buttonHeight));
    _frame->addChild(menu, 1);
    return true;
}

void EarnCoinsPopupView::LoadDataInUI() {
    BaseSmallPopupView::LoadDataInUI();
    PauseResumeEventLoop(false);
}

void EarnCoinsPopupView::menuCallbackWatchVideo(engine::Ref*) {
    // The availability call needs a variable to be passed; the choice below rests on its return
    // value alone.
    bool flag = false;
    AdManager* ads = AdManager::getInstance();
    if (ads->IsAdRewardVideoAvailable(flag))
        ads->PlayAd(AD_TYPE_REWARD_VIDEO, false);
    else
        GlobalSettingManager::getInstance()->ShowToastMessage("Reward video!",
                                                              "Reward video are not available! please try later");
}

void EarnCoinsPopupView::menuCallbackWatchOffers(engine::Ref*) {
    AdManager* ads = AdManager::getInstance();
    // When nothing is available the popup stays open behind the toast, so another button can be
    // tried.
    if (ads->IsAdOfferwallAvailable())
        ads->PlayAd(AD_TYPE_OFFERWALL, false);
    else
        GlobalSettingManager::getInstance()->ShowToastMessage("Offers!", "Offers are not available! please try later");
}

void EarnCoinsPopupView::menuCallbackWatchSurveys(engine::Ref*) {
    AdManager* ads = AdManager::getInstance();
    if (ads->IsAdSurveyAvailable())
        ads->PlayAd(AD_TYPE_SURVEY, false);
    else
        GlobalSettingManager::getInstance()->ShowToastMessage("Surveys!", "Surveys are not available! please try later");
}
