/*
 * Builds a small popup with a heading, a wrapped message, a banner and one visible button that
 * requests ad access and closes it. init places everything relative to the frame size, so the base
 * class's init has to run first. Both button callbacks end in menuCallbackText.
 */
#include "services/ATTPopupView.h"

#include "core/FontManager.h"
#include "core/LanguageManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "services/General.h"
#include "services/PopupParts.h"

namespace {
// A light tan: the dark brown hardly read on the green plate.
const engine::Color4B kBrown(240, 214, 170, 255);
}

ATTPopupView::ATTPopupView() { setPopupType(POPUP_ATT); }

ATTPopupView::~ATTPopupView() {
    // Gives back the reference taken in init; it is null when init stopped before building the
    // button.
    if (_cancel) _cancel->release();
}

// Heading, message and Continue are required, and init fails without them; the banner and Cancel
// may be missing. The unit f is 9% of the frame width: 600 wide gives 54, which puts the heading
// 75.6 below the top.
bool ATTPopupView::init() {
    if (!BaseSmallPopupView::init()) return false;
    const float w = _frameSize.width, h = _frameSize.height, f = 0.09f * w;
    LanguageManager* texts = LanguageManager::getInstance();

    _heading = popupparts::addLabel(_frame, texts->getLangString("att_head"), f, kBrown,
                                    engine::Vec2(w / 2, h - 1.4f * f));
    const engine::Size box(0.75f * w, 0.2f * h);
    _message = popupparts::addWrappedText(_frame, texts->getLangString("att_message"), FontManager::getGridFontName(),
                                          0.6f * f, kBrown, box, engine::Vec2(0.5f, 1.0f),
                                          engine::Vec2(w / 2, h - 2.5f * f), 10);
    if (!_heading || !_message) return false;

    _banner = popupparts::addBanner(_frame, engine::Vec2(w / 2, h - 3 * f - box.height));
    // The first position assumes the message fills its box; this one uses the height really drawn,
    // along with the banner's own height.
    if (_banner) {
        const float messageBottom = h - 2.5f * f - popupparts::drawnHeight(_message);
        _banner->setPositionY(popupparts::bannerY(h - 3 * f - box.height, messageBottom, _banner->getContentSize().height));
    }
    _continue = popupparts::makeButton("PlayButton.png", texts->getLangString("notification_continue"), 0.5f, false,
                                       [this](engine::Ref* sender) { menuCallbackText(sender); });
    if (!_continue) return false;
    _cancel = popupparts::makeButton("PlayButton.png", texts->getLangString("notification_later"), 0.5f, false,
                                     [this](engine::Ref* sender) { menuCallbackEmail(sender); });
    // No parent node holds this button, so the popup keeps its own reference until the destructor.
    if (_cancel) _cancel->retain();
    engine::Menu* menu = engine::Menu::create(_continue);
    menu->setPosition(engine::Vec2(w / 2, 1.5f * _continue->getContentSize().height));
    _frame->addChild(menu, 1);
    popupparts::hideCloseButton(this);
    return true;
}

void ATTPopupView::LoadDataInUI() {
    BaseSmallPopupView::LoadDataInUI();
    PauseResumeEventLoop(false);
}

void ATTPopupView::menuCallbackText(engine::Ref*) {
    // Requested before closing, so nothing touches the popup after ClosePopup.
    General::RequestAdAccess();
    ClosePopup();
}
