/*
 * Builds the wand, its sparkles and the two labels once in init, then runs and stops their
 * animation as the wait events arrive. The show event prepares the animation and the text before
 * asking the view manager to show the popup; the hide event stops the animation before asking it
 * to close. The stick's path is also computed once and replayed on each show. The dots position
 * lives outside the class, so it carries over from one show to the next.
 */
#include "core/WaitPopupView.h"

#include <cmath>

#include "core/Events.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {
// Kept across shows for the whole run.
int dotsCounter = 1;
}

// The handlers are registered here and not on showing, because the popup must hear the show event
// while it is still hidden. The destructor removes the same two handlers, so no event reaches a
// deleted view.
WaitPopupView::WaitPopupView() {
    setPopupType(POPUP_WAIT);
    _frameStyle = 3;
    EventManager::RegisterForEvent(this, &WaitPopupView::OnShowWaitPopup);
    EventManager::RegisterForEvent(this, &WaitPopupView::OnHideWaitPopup);
}

WaitPopupView::~WaitPopupView() {
    EventManager::UnRegisterForEvent(this, &WaitPopupView::OnShowWaitPopup);
    EventManager::UnRegisterForEvent(this, &WaitPopupView::OnHideWaitPopup);
}

bool WaitPopupView::init() {
    if (!BasePopupView::init()) return false;
    const float w = _frameSize.width, h = _frameSize.height;

    _stick = engine::Sprite::createWithSpriteFrameName("stick.png");
    if (!_stick) return false;
    _stick->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _stick->setPosition(engine::Vec2(w / 2, h / 2));
    _frame->addChild(_stick);
    const engine::Size stick = _stick->getContentSize();
    engine::Size sparkle;
    // Offsets are in sparkle sizes around the stick's top right corner. With a 20-point sparkle
    // the first star's centre lies 10 points right of and above that corner. The lower left place,
    // over the stick itself, stays empty.
    const float offsets[3][2] = {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};
    for (const auto& offset : offsets) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("sparkle-2.png");
        if (!star) return false;
        if (sparkle.width == 0) sparkle = star->getContentSize();
        star->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        star->setPosition(
            engine::Vec2(stick.width + offset[0] * sparkle.width, stick.height + offset[1] * sparkle.height));
        // As children of the stick the stars move with it and need no actions of their own.
        _stick->addChild(star);
    }
    // Needs the stick and the frame size set above, and must run once: each call appends a whole
    // lap to the list.
    CreateStickAnimation();

    const std::string font = FontManager::getGridFontName();
    const engine::Color4B white(255, 255, 255, 255);
    _loading = engine::Label::createWithTTF(LanguageManager::getInstance()->getLangString("loading_fb_message"), font,
                                            w * 0.1f);
    _dots = engine::Label::createWithTTF("...", font, w * 0.1f);
    if (!_loading || !_dots) return false;
    for (engine::Label* label : {_loading, _dots}) {
        label->enableBold();
        label->setTextColor(white);
        _frame->addChild(label);
    }
    // Measured once from the initial text: the dots stay put when the loading text changes.
    engine::Size loadingSize = _loading->getContentSize();
    _loading->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _loading->setPosition(engine::Vec2(w / 2, loadingSize.height));
    // Anchored at the left edge so the text grows rightwards from the end of the loading text.
    // With w = 400 and a loading text 200 wide, the dots start at x = 300.
    _dots->setAnchorPoint(engine::Vec2(0, 0.5f));
    _dots->setPosition(engine::Vec2(w / 2 + loadingSize.width / 2, loadingSize.height));
    setCloseButtonShown(false);
    setVisible(false);
    return true;
}

void WaitPopupView::CreateStickAnimation() {
    const float w = _frameSize.width, h = _frameSize.height;
    const engine::Size stick = _stick->getContentSize();
    // Counting down from 360 to 0 degrees makes the lap clockwise: it starts at the right, and n =
    // 270 is the lowest point. Both ends give the same point, so the repeated lap has no jump.
    for (int n = kStickSteps - 1; n >= 0; --n) {
        double angle = n * 3.14159265 / 180;
        engine::Vec2 point(w / 2 + static_cast<float>(std::cos(angle)) * stick.width / 2,
                           h / 2 + 5 + static_cast<float>(std::sin(angle)) * stick.height / 2);
        _stickSteps.pushBack(engine::MoveTo::create(0.002f, point));
    }
}

void WaitPopupView::OnShowWaitPopup(EventShowWait*) {
    OnShowWaitTasks();
    ViewManager::GetInstance()->showWaitPopupView(POPUP_WAIT);
}

void WaitPopupView::OnShowWaitTasks() {
    if (_stick) {
        // A second show event without a hide in between would otherwise leave two laps moving the
        // stick at once.
        _stick->stopAllActions();
        _stick->runAction(engine::RepeatForever::create(engine::Sequence::create(_stickSteps)));
    }
    if (_loading) {
        // Chosen on each show, since the login type may have changed since init set the first
        // text.
        bool facebook = GlobalSettingManager::getInstance()->GetLoginType() == LOGIN_FACEBOOK;
        _loading->setString(LanguageManager::getInstance()->getLangString(facebook ? "loading_fb_message"
                                                                                    : "loading_message"));
    }
    schedule(engine::schedule_selector(&WaitPopupView::onPeriodicWaitloop), 0.5f);
}

void WaitPopupView::onPeriodicWaitloop(float) {
    static const char* const kDots[] = {".", "..", "..."};
    // The counter stays within 1 to 3, so the index is 0 to 2: 1 gives one dot, 3 gives three and
    // then wraps to 1.
    if (_dots) _dots->setString(kDots[dotsCounter - 1]);
    dotsCounter = dotsCounter == 3 ? 1 : dotsCounter + 1;
}

void WaitPopupView::OnHideWaitTasks() {
    unschedule(engine::schedule_selector(&WaitPopupView::onPeriodicWaitloop));
    if (_stick) _stick->stopAllActions();
}

void WaitPopupView::OnHideWaitPopup(EventHideWait*) {
    OnHideWaitTasks();
    ViewManager::GetInstance()->closePopupView(POPUP_WAIT);
}

std::string WaitPopupView::getLoadingText() const { return _loading ? _loading->getString() : ""; }

std::string WaitPopupView::getDotsText() const { return _dots ? _dots->getString() : ""; }
