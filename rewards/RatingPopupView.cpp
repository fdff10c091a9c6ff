/*
 * Builds the rating popup in the small popup frame: title, message, a black banner with five stars
 * and two stacked buttons. Building fails when a text or a button cannot be made, while the banner
 * and its stars may be missing. Both buttons close the popup and log an event, but only the
 * accepting one opens the store page and has RatingManager store the answer.
 */
#include "rewards/RatingPopupView.h"

#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "rewards/RatingManager.h"
#include "rewards/RewardWidgets.h"
#include "services/FirebaseEventsManager.h"
#include "services/GenericUtils.h"

RatingPopupView::RatingPopupView() { setPopupType(POPUP_RATING); }

bool RatingPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    // The title size c is also the unit of the vertical layout. The message box hangs from ph -
    // 2.5c and is 0.2ph high, so it ends half a c above the banner's centre.
    const float pw = _frameSize.width, ph = _frameSize.height, c = 0.11f * pw;
    LanguageManager* texts = LanguageManager::getInstance();
    _title = rewardui::label(texts->getLangString("rating_head"), c, _frame);
    _message = rewardui::message(texts->getLangString("rating_message"), 0.5f * c,
                                 engine::Size(0.75f * pw, 0.2f * ph), _frame);
    if (!_title || !_message) return false;
    _title->setPosition(engine::Vec2(pw / 2, ph - 1.4f * c));
    _message->setPosition(engine::Vec2(pw / 2, ph - 2.5f * c));

    if (engine::Sprite* banner = rewardui::picture("FreeBanner.png")) {
        // The tint multiplies the picture's own colours, so black leaves only its shape.
        banner->setColor(engine::Color3B(0, 0, 0));
        const engine::Size size = banner->getContentSize();
        banner->setPosition(engine::Vec2(pw / 2, ph - 3 * c - 0.2f * ph));
        _frame->addChild(banner, 0);
        const float raise = GlobalSettingManager::getInstance()->IsSSDRes() ? 0.1f * size.height : 0;
        for (int i = 0; i < 5; ++i) {
            engine::Sprite* star = rewardui::picture("GoldenStar2.png");
            if (!star) break;
            const float sw = star->getContentSize().width;
            // Star centres run from 2.1 star widths left of the banner's centre to 2.3 right of
            // it, in steps of 1.1, which leaves a tenth of a width between neighbours.
            star->setPosition(engine::Vec2(size.width / 2 - 2.1f * sw + 1.1f * sw * i, size.height / 2 + raise));
            banner->addChild(star);
        }
    }

    // Gives null when the picture is missing, which makes init fail; a label that cannot be made
    // only leaves the button without text.
    auto makeButton = [&](const char* key, const engine::MenuItem::ccMenuCallback& callback) {
        engine::MenuItemSprite* item = rewardui::button("PlayButton.png", callback);
        if (item) {
            const engine::Size size = item->getContentSize();
            if (engine::Label* text = rewardui::label(texts->getLangString(key), 0.5f * size.height, item))
                text->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        }
        return item;
    };
    _later = makeButton("rating_later", [this](engine::Ref* sender) { menuCallbackEmail(sender); });
    _accept = makeButton("rating_letsdo", [this](engine::Ref* sender) { menuCallbackText(sender); });
    if (!_later || !_accept) return false;
    const engine::Size size = _later->getContentSize();
    engine::Menu* menu = engine::Menu::create(
        _later, rewardui::spacer(size * 0.05f, [this](engine::Ref* sender) { menuCallbackBlank(sender); }), _accept);
    menu->alignItemsVertically();
    // The menu is placed by its middle, so the pair of buttons is centred 2.5 button heights above
    // the frame's bottom.
    menu->setPosition(engine::Vec2(pw / 2, 2.5f * size.height));
    _frame->addChild(menu, 1);
    setVisible(false);
    return true;
}

// The stored state is left alone here, so declining does not end the prompts.
void RatingPopupView::menuCallbackEmail(engine::Ref*) {
    ClosePopup();
    FirebaseEventsManager::LogEventOneParam("event_rating_cancelled", "close", 0);
}

// Acceptance is recorded once the store page has been requested; whether the player really rates
// is not checked.
void RatingPopupView::menuCallbackText(engine::Ref*) {
    GenericUtils::getInstance()->OpenAppRatingsURL();
    ClosePopup();
    RatingManager::GetInstance()->SetRatingDone();
    FirebaseEventsManager::LogEventOneParam("event_rating_accepted", "accept", 0);
}
