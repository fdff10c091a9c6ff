#include "services/ConsentPopupView.h"

#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/RichText.h"
#include "services/FirebaseEventsManager.h"
#include "services/PopupParts.h"

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);
}

ConsentPopupView::ConsentPopupView() { setPopupType(POPUP_CONSENT); }

bool ConsentPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    const float w = _frameSize.width, h = _frameSize.height, f = 0.11f * w;
    LanguageManager* texts = LanguageManager::getInstance();

    _heading = popupparts::addLabel(_frame, texts->getLangString("consent_head"), f, kWhite,
                                    engine::Vec2(w / 2, h - 1.4f * f));
    const bool mid = GlobalSettingManager::getInstance()->IsMidRes();
    _message = engine::ui::RichText::createWithXML(texts->getLangString(mid ? "consent_message" : "consent_message_ssd"));
    if (!_heading || !_message) return false;
    engine::Size box(0.75f * w, 0.2f * h);
    _message->setContentSize(box);
    // The large markup wraps into more than the nominal box on some classes: the box grows to hold its lines,
    // so the banner below never covers the text.
    float textHeight = 0;
    for (const auto& line : _message->getLines()) textHeight += line.height;
    if (textHeight > box.height) {
        box.height = textHeight;
        _message->setContentSize(box);
    }
    _message->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    _message->setPosition(engine::Vec2(w / 2, h - 2.5f * f));
    _frame->addChild(_message, 10);

    _banner = popupparts::addBanner(_frame, engine::Vec2(w / 2, h - 3 * f - box.height));
    if (_banner) {
        const float messageBottom = h - 2.5f * f - box.height;
        _banner->setPositionY(popupparts::bannerY(h - 3 * f - box.height, messageBottom, _banner->getContentSize().height));
    }
    _ok = popupparts::makeButton("PlayButton.png", texts->getLangString("consent_ok"), 0.5f, false,
                                 [this](engine::Ref* sender) { menuCallbackEmail(sender); });
    if (!_ok) return false;
    engine::Menu* menu = engine::Menu::create(_ok);
    menu->setPosition(engine::Vec2(w / 2, 2.5f * _ok->getContentSize().height));
    _frame->addChild(menu, 1);
    popupparts::hideCloseButton(this);
    return true;
}

void ConsentPopupView::LoadDataInUI() {
    BaseSmallPopupView::LoadDataInUI();
    PauseResumeEventLoop(false);
}

void ConsentPopupView::menuCallbackEmail(engine::Ref*) {
    ClosePopup();
    FirebaseEventsManager::LogEventOneParam("event_consent_accepted", "consent", 0);
}

// Only a touch on a link is declined (the message claims it itself); one on the rest of the message is taken
// like any other, so it cannot reach the screen beneath.
bool ConsentPopupView::onTouchBeganDerived(engine::Touch* touch, engine::Event*) {
    if (!_message) return true;
    const engine::Vec2 point = _message->convertToNodeSpace(touch->getLocation());
    for (const auto& link : _message->getLinkAreas())
        if (link.rect.containsPoint(point)) return false;
    return true;
}
