/*
 * Builds a popup with a heading, a message, a banner and two buttons, and acts on the button
 * pressed. The layout is worked out from the frame, so the base init has to run first to supply
 * _frame and _frameSize. Building fails without the heading, the message or either button, while a
 * missing banner is passed over. Both buttons close the popup and log an event; accepting
 * initialises the reminder manager before that.
 */
#include "services/NotificationPopupView.h"

#include "core/CustomMenuItemSprite.h"
#include "core/FontManager.h"
#include "core/LanguageManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "services/FirebaseEventsManager.h"
#include "services/LocalNotificationManager.h"

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);
}

NotificationPopupView::NotificationPopupView() { setPopupType(POPUP_NOTIFICATION); }

bool NotificationPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    // f is the heading's font size and also the unit of the vertical layout. With w at 600 it is
    // 54: the heading sits 75.6 below the frame's top, the message starts 135 below it, and the
    // message font is 32.4.
    const float w = _frameSize.width, h = _frameSize.height, f = 0.09f * w;
    const std::string font = FontManager::getGridFontName();
    LanguageManager* texts = LanguageManager::getInstance();

    engine::Label* heading = engine::Label::createWithTTF(texts->getLangString("notification_head"), font, f);
    if (!heading) return false;
    heading->setName("heading");
    heading->setTextColor(kWhite);
    heading->setPosition(engine::Vec2(w / 2, h - 1.4f * f));
    _frame->addChild(heading, 1);

    engine::ui::Text* message = engine::ui::Text::create(texts->getLangString("notification_message"), font, 0.6f * f);
    if (!message) return false;
    message->setTextAreaSize(engine::Size(0.75f * w, 0.2f * h));
    message->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
    message->setName("message");
    message->setTextColor(kWhite);
    // Anchored at its top middle, so the text area hangs down from the position given next.
    message->setAnchorPoint(engine::Vec2(0.5f, 1));
    message->setPosition(engine::Vec2(w / 2, h - 2.5f * f));
    _frame->addChild(message, 1);

    // With f at 54, a message 100 high and a banner 80 high, the centre lands at h - 162 - 100 -
    // 40 = h - 302, which puts the banner's top edge at h - 262.
    if (engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("FreeBanner.png")) {
        banner->setName("banner");
        banner->setColor(engine::Color3B(0, 0, 0));
        // Its top edge, not its centre, at the point below the text: centred there it would cover the text.
        banner->setPosition(engine::Vec2(
            w / 2, h - 3 * f - message->getContentSize().height - banner->getContentSize().height / 2));
        _frame->addChild(banner, 1);
    }

    // The caption is a child of the picture, centred by half the picture's size, so it moves with
    // the button. Without a caption the button is still made; without the picture the result is
    // nullptr and init fails below.
    auto makeButton = [&](const char* key, const engine::MenuItem::ccMenuCallback& callback) -> engine::MenuItem* {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("PlayButton.png");
        if (!picture) return nullptr;
        const engine::Size size = picture->getContentSize();
        if (auto* label = engine::Label::createWithTTF(texts->getLangString(key), font, 0.5f * size.height)) {
            label->setTextColor(kWhite);
            label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            picture->addChild(label);
        }
        return CustomMenuItemSprite::create(picture, picture, picture, callback, true);
    };
    engine::MenuItem* cancel = makeButton("notification_later", [this](engine::Ref* s) { menuCallbackEmail(s); });
    engine::MenuItem* ok = makeButton("notification_letsdo", [this](engine::Ref* s) { menuCallbackText(s); });
    if (!cancel || !ok) return false;
    cancel->setName("cancel");
    ok->setName("ok");
    const engine::Size button = cancel->getContentSize();
    // A transparent item between the two buttons, there to widen the gap when the menu stacks its
    // items by height. For buttons of 200 by 80 it measures 100 by 8.
    engine::Sprite* gap = engine::Sprite::create();
    gap->setTextureRect(engine::Rect(0, 0, button.width / 2, button.height / 10));
    gap->setOpacity(0);
    auto* spacer = engine::MenuItemSprite::create(gap, gap, [this](engine::Ref* s) { menuCallbackBlank(s); });
    engine::Menu* menu = engine::Menu::create(cancel, spacer, ok);
    menu->alignItemsVertically();
    menu->setPosition(engine::Vec2(w / 2, 2.5f * button.height));
    _frame->addChild(menu, 1);
    // Built hidden, so that init alone puts nothing on the screen.
    setVisible(false);
    return true;
}

void NotificationPopupView::menuCallbackEmail(engine::Ref*) {
    ClosePopup();
    FirebaseEventsManager::LogEventOneParam("event_notifications_cancelled", "close", 0);
}

void NotificationPopupView::menuCallbackText(engine::Ref*) {
    LocalNotificationManager::getInstance()->Initialize();
    ClosePopup();
    FirebaseEventsManager::LogEventOneParam("event_notifications_accepted", "accept", 0);
}
