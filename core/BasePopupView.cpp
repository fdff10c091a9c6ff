/*
 * Builds popups and guards their touches. The init methods all go through initBlank, and the
 * framed ones add a frame picture and a close button before the popup is hidden to wait for
 * Initialize. From then on _touchesBlocked decides whether a touch reaches the overridable Derived
 * hooks: it starts true, is cleared on showing and is set again on leaving. Closing goes through
 * ViewManager, which is given the popup's type, so the type must be set beforehand.
 */
#include "core/BasePopupView.h"

#include "core/CustomMenuItemSprite.h"
#include "core/TouchListener.h"
#include "core/ViewManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

void PopupViewBase::Initialize() {
    BaseView::Initialize();
    // Cleared here as well as in LoadDataInUI, because a popup that overrides that hook may not
    // call the base version.
    _touchesBlocked = false;
    // Grows to 1.1 and returns to 1.0 in 0.2 seconds altogether. It starts after the base call,
    // when the view is already visible.
    runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f)}));
}

void PopupViewBase::Cleanup() {
    BaseView::Cleanup();
    // Must follow the base call, which cancels the touches in progress: with the block already
    // set, onTouchCancelled would not pass them on and the popup could not clear its pressed
    // state.
    _touchesBlocked = true;
}

void PopupViewBase::ClosePopup() {
    if (_canClose) ViewManager::GetInstance()->closePopupView(static_cast<_viewtypes>(_popupType));
}

bool PopupViewBase::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // A blocked popup does not claim the touch, and its hook is not run.
    return !_touchesBlocked && onTouchBeganDerived(touch, event);
}

void PopupViewBase::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (!_touchesBlocked) onTouchMovedDerived(touch, event);
}

void PopupViewBase::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!_touchesBlocked) onTouchEndedDerived(touch, event);
}

void PopupViewBase::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    if (!_touchesBlocked) onTouchCancelledDerived(touch, event);
}

void PopupViewBase::addTouchListener() {
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        makeTouchListener(this, true), this);
}

bool PopupViewBase::initBlank(uint8_t dimAlpha) {
    // Set before BaseView::init, which creates the colour layer from this field.
    _backgroundColor = engine::Color4B(93, 93, 93, dimAlpha);
    if (!BaseView::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    _visibleSize = director->getVisibleSize();
    _windowSize = director->getWinSize();
    return true;
}

bool PopupViewBase::initFramed(const char* framePicture, const char* closePicture) {
    if (!initBlank(100)) return false;
    // The background picture is made fully transparent, so that only the dim layer lies behind the
    // frame.
    if (_background) _background->setOpacity(0);
    _frame = engine::Sprite::createWithSpriteFrameName(framePicture);
    _closeButton = engine::Sprite::createWithSpriteFrameName(closePicture);
    if (!_frame || !_closeButton) return false;
    _frameSize = _frame->getContentSize();
    addChild(_frame);
    _frame->setPosition(engine::Vec2(_windowSize.width / 2, _windowSize.height / 2));
    auto* close = CustomMenuItemSprite::create(_closeButton, _closeButton, _closeButton,
                                               [this](engine::Ref*) { ClosePopup(); }, true);
    _closeItem = close;
    auto* menu = engine::Menu::create(close);
    _frame->addChild(menu, 1);
    engine::Size button = _closeButton->getContentSize();
    // The menu is a child of the frame, so this is measured from the frame's own corner. Half of
    // 1.1 button sizes leaves a small margin: a frame 600 wide with a button 80 wide puts the
    // centre at 556.
    menu->setPosition(engine::Vec2(_frameSize.width - button.width * 1.1f * 0.5f,
                                   _frameSize.height - button.height * 1.1f * 0.5f));
    addTouchListener();
    setVisible(false);
    return true;
}

void PopupViewBase::setCloseButtonShown(bool shown) {
    if (_closeItem) {
        _closeItem->setVisible(shown);
        _closeItem->setEnabled(shown);
    }
    // Last: the picture is also the item's disabled image, which enabling or disabling shows.
    if (_closeButton) _closeButton->setVisible(shown);
}

bool PopupViewBase::isCloseButtonShown() const {
    return _closeItem && _closeItem->isVisible() && _closeItem->isEnabled();
}

bool BasePopupView::init() {
    static const char* const kFrames[] = {"Popupbackground.png", "DictionaryPopup.png", "BonusWordsPopup.png",
                                          "MessagePopup.png", "DictionaryPopup.png"};
    // The style indexes the table below, so a value outside 0 to 4 fails the init before it is
    // used. A subclass must set it before init runs.
    if (_frameStyle < 0 || _frameStyle > 4) return false;
    return initFramed(kFrames[_frameStyle], _frameStyle == 3 ? "PopupCloseButtonSmall.png" : "PopupCloseButton.png");
}

bool BaseSmallPopupView::init() { return initFramed("Popupsmallbackground.png", "PopupCloseButton.png"); }

bool BaseBlankPopupView::init() {
    if (!initBlank(225)) return false;
    addTouchListener();
    setVisible(false);
    return true;
}
