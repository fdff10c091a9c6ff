/*
 * A menu that tells a tap from a drag, so that its items can lie on content that moves under the
 * finger. The touch start stores a position, moves compare against it and may mark the tap as
 * cancelled, and the end then takes either the engine menu's ended path or its cancelled path. The
 * menu owns its touch listener, which lets it register the same one again whenever it re-enters a
 * scene.
 */
#include "core/CustomMenu.h"

#include <cmath>
#include <new>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"

CustomMenu* CustomMenu::createWithArraySpecial(const engine::Vector<engine::MenuItem*>& items) {
    auto* menu = new (std::nothrow) CustomMenu();
    if (menu && menu->initWithArraySpecial(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

CustomMenu::~CustomMenu() {
    // Balances the retain in initWithArraySpecial; the pointer is null when that init failed
    // early.
    if (_specialListener) _specialListener->release();
}

bool CustomMenu::initWithArraySpecial(const engine::Vector<engine::MenuItem*>& items) {
    // Calls Layer's init and not Menu's, so the menu state that follows has to be set here by
    // hand.
    if (!Layer::init()) return false;
    _enabled = true;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    // Half a percent of the window width for both directions, cut to whole units: a width of 1080
    // gives 5.4 and so 5. Below a width of 200 it becomes 0, and any movement cancels the tap.
    _thresholdX = static_cast<int>(window.width * 0.005f);
    _thresholdY = static_cast<int>(window.width * 0.005f);
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(window);
    setPosition(engine::Vec2(window.width / 2, window.height / 2));
    int z = 0;
    for (engine::MenuItem* item : items) addChild(item, z++);
    _selectedItem = nullptr;
    _state = State::WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    _specialListener = engine::EventListenerTouchOneByOne::create();
    // Held by the menu itself, so that the listener survives its removal from the dispatcher and
    // onEnter can register it again.
    _specialListener->retain();
    // Touches are not swallowed, so listeners behind the menu can follow the same finger.
    _specialListener->setSwallowTouches(false);
    _specialListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _specialListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    _specialListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    _specialListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    registerSpecialListener();
    return true;
}

void CustomMenu::registerSpecialListener() {
    // Called from both init and onEnter; the test keeps the listener from being added twice.
    if (_specialListener && !_specialListener->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_specialListener,
                                                                                                      this);
}

void CustomMenu::onEnter() {
    Menu::onEnter();
    // Removal with cleanup drops the listener; a menu added again gets it back.
    registerSpecialListener();
}

bool CustomMenu::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    engine::Vec2 location = touch->getLocation();
    _startX = location.x;
    _startY = location.y;
    // Reset with each new touch, as a cancelled drag would otherwise spoil the next tap.
    _tapCancelled = false;
    return Menu::onTouchBegan(touch, event);
}

// The engine menu's own moved handling is left out on purpose: the selection stays on the item first touched.
void CustomMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    engine::Vec2 location = touch->getLocation();
    _currentX = location.x;
    _currentY = location.y;
    if (_currentX == _startX && _currentY == _startY) return;
    // The comparison is strict: with a threshold of 5, a move of exactly 5 is still a tap. Once
    // set, the mark stays until the next touch, even if the finger returns to its start.
    if (std::fabs(_currentX - _startX) > _thresholdX || std::fabs(_currentY - _startY) > _thresholdY)
        _tapCancelled = true;
}

void CustomMenu::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (_tapCancelled)
        Menu::onTouchCancelled(touch, event);
    else
        Menu::onTouchEnded(touch, event);
}
