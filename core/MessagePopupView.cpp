/*
 * Builds the title, the message and a row of Yes and No buttons once, in init, and refills them
 * for each question through SetParams. The row is shown or hidden depending on whether the caller
 * passes callbacks. A tap on Yes or No closes the popup first and then runs the stored callback.
 * PreparePopupClose puts the popup back to a blank state, so the next question does not start with
 * old texts or callbacks.
 */
#include "core/MessagePopupView.h"

#include "core/CustomMenuItemSprite.h"
#include "core/FontManager.h"
#include "core/LanguageManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);
}

MessagePopupView::MessagePopupView() {
    // Both values are set in the constructor, so they are in place before init runs.
    setPopupType(POPUP_MESSAGE);
    _frameStyle = 3;
}

bool MessagePopupView::init() {
    if (!BasePopupView::init()) return false;
    // The layout below is in fractions of the frame size, which is read after the base init has
    // run.
    const float w = _frameSize.width, h = _frameSize.height;
    const std::string font = FontManager::getGridFontName();
    LanguageManager* texts = LanguageManager::getInstance();

    _title = engine::Label::createWithTTF(texts->getLangString("optout_head"), font, w * 0.09f);
    if (!_title) return false;
    _title->setTextColor(kWhite);
    // With a frame 500 high and a title 40 high, the title goes to y = 500 - 32 = 468 and the
    // message to y = 468 - 100 = 368.
    float titleHeight = _title->getContentSize().height;
    _title->setPosition(engine::Vec2(w / 2, h - 0.8f * titleHeight));
    _frame->addChild(_title);

    // The probe label is measured for the height of one line and not added to the frame. The
    // message area is five such lines high; without a probe its height is 0.
    float messageLine = 0;
    if (auto* probe = engine::Label::createWithTTF("Test", font, h * 0.1f)) messageLine = probe->getContentSize().height;
    _message = engine::ui::Text::create("Test", font, h * 0.1f);
    if (!_message) return false;
    _message->setTextAreaSize(engine::Size(0.8f * w, 5 * messageLine));
    _message->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
    _message->setTextColor(kWhite);
    _message->setTouchScaleChangeEnabled(true);
    _message->setPosition(engine::Vec2(w / 2, _title->getPosition().y - 2.5f * titleHeight));
    _frame->addChild(_message);

    // Returns null when the button picture is missing, which makes init fail. A missing label is
    // tolerated and leaves a button without text. The label is a child of the picture, and the
    // same picture serves all three states of the item.
    auto makeButton = [&](const char* key, const engine::MenuItem::ccMenuCallback& callback) -> engine::MenuItem* {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("RoundButtonSmall.png");
        if (!picture) return nullptr;
        float height = picture->getContentSize().height;
        if (auto* label = engine::Label::createWithTTF(texts->getLangString(key), font, 0.5f * height)) {
            label->enableBold();
            label->setTextColor(kWhite);
            label->setPosition(engine::Vec2(picture->getContentSize().width / 2, height / 2));
            picture->addChild(label);
        }
        return CustomMenuItemSprite::create(picture, picture, picture, callback, true);
    };
    engine::MenuItem* yes = makeButton("option_yes", [this](engine::Ref* sender) { menuCallClickYes(sender); });
    engine::MenuItem* no = makeButton("option_no", [this](engine::Ref* sender) { menuCallbackClickNo(sender); });
    if (!yes || !no) return false;
    // An invisible item one tenth of the frame wide, 60 for a width of 600. It sits in the menu
    // because alignItemsHorizontally spaces menu items, so it keeps Yes and No apart.
    engine::Sprite* gap = engine::Sprite::create();
    gap->setTextureRect(engine::Rect(0, 0, w / 10, 0));
    gap->setOpacity(0);
    auto* spacer = engine::MenuItemSprite::create(gap, gap, [this](engine::Ref* sender) { menuCallbackBlank(sender); });
    _buttons = engine::Menu::create(yes, spacer, no);
    _buttons->alignItemsHorizontally();
    _buttons->setPosition(engine::Vec2(w / 2, 1.5f * yes->getContentSize().height));
    _frame->addChild(_buttons);
    setVisible(false);
    return true;
}

void MessagePopupView::setTexts(const std::string& title, const std::string& message, bool showClose) {
    if (_title && !title.empty()) _title->setString(title);
    if (_message && !message.empty()) _message->setString(message);
    setCloseButtonShown(showClose);
}

void MessagePopupView::SetParams(std::string title, std::string message, bool showClose) {
    setTexts(title, message, showClose);
    // The callbacks of an earlier question stay stored here; they go when new ones arrive or
    // PreparePopupClose runs.
    if (_buttons) _buttons->setVisible(false);
}

void MessagePopupView::SetParams(std::string title, std::string message, bool showClose, std::function<void()> onYes,
                                 std::function<void()> onNo) {
    setTexts(title, message, showClose);
    if (_buttons) _buttons->setVisible(true);
    // Either callback may be empty; a tap on its button then just closes the popup.
    _onYes = std::move(onYes);
    _onNo = std::move(onNo);
}

// Writes the labels directly because setTexts ignores empty strings and would leave the old texts
// standing.
void MessagePopupView::PreparePopupClose() {
    if (_title) _title->setString("");
    if (_message) _message->setString("");
    setCloseButtonShown(true);
    if (_buttons) _buttons->setVisible(false);
    _onYes = nullptr;
    _onNo = nullptr;
}

// The callback runs from a copy: one that asks a follow-up question refills this popup, which replaces the
// stored pair while the callback still runs.
void MessagePopupView::menuCallClickYes(engine::Ref*) {
    ClosePopup();
    // The callback is read after ClosePopup returns, so it runs if it is still stored at that
    // point.
    if (std::function<void()> onYes = _onYes) onYes();
}

void MessagePopupView::menuCallbackClickNo(engine::Ref*) {
    ClosePopup();
    if (std::function<void()> onNo = _onNo) onNo();
}

std::string MessagePopupView::getTitle() const { return _title ? _title->getString() : ""; }

std::string MessagePopupView::getMessage() const { return _message ? _message->getString() : ""; }

// Reports the row's own flag, which can be true while the popup itself is hidden.
bool MessagePopupView::areButtonsShown() const { return _buttons && _buttons->isVisible(); }
