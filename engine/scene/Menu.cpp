/*
 * Runs a set of items as buttons driven by one touch at a time. A touch that begins on an item
 * moves the menu from WAITING to TRACKING_TOUCH; moves shift the highlight to whatever item lies
 * under the finger, and the end activates the highlighted one. The selected item is a plain
 * pointer, not a retained one, so each path that removes children or leaves the scene clears it.
 * The layout methods only position children and take no part in touch handling.
 */
#include "engine/scene/Menu.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"

namespace engine {

Menu::Menu() = default;

Menu::~Menu() {
    // The node's own destructor removes the listener from the dispatcher.
    if (_listener) _listener->release();
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    auto* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _enabled = true;
    Size win = Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(win);
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    // Later items get a higher z order, in line with the hit test, which tries the last child
    // first.
    for (MenuItem* item : items) addChild(item, z++);
    _selectedItem = nullptr;
    _state = State::WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    // The callbacks capture this without retaining it, so the listener must not deliver touches
    // once the menu is gone.
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    registerListener();
    return true;
}

void Menu::registerListener() {
    // Called from both init and onEnter; the registered check keeps the listener from being added
    // twice.
    if (_listener && !_listener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Menu::onEnter() {
    Layer::onEnter();
    // Removal with cleanup drops the listener; a menu added again gets it back.
    registerListener();
}

void Menu::onExit() {
    // Leaving in mid-touch must reset the state, because onTouchBegan refuses new touches unless
    // it is WAITING.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) _selectedItem->unselected();
        _selectedItem = nullptr;
        _state = State::WAITING;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Cleared before the base class lets go of the child, which may destroy it.
    if (child == _selectedItem) _selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    _selectedItem = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Walks backwards so that where items overlap, the later one wins. The point is converted into
    // each item's own space, so the test is against its unscaled size at the origin. Hidden or
    // disabled items let the search continue to those beneath.
    for (auto it = children.raw().rbegin(); it != children.raw().rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(item->convertToNodeSpace(location))) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_state != State::WAITING || !isVisible() || !_enabled) return false;
    // isVisible covers only a node's own flag, so the ancestors are checked one by one; a menu
    // under a hidden parent takes no touches.
    for (Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    _selectedItem = getItemForTouch(touch);
    if (!_selectedItem) return false;
    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    MenuItem* current = getItemForTouch(touch);
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    // May become null when the finger slides off the items. Tracking goes on, so sliding back onto
    // an item highlights it again.
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    // The item's callback may remove the menu or the item.
    retain();
    // Taken from the last move, not from where the touch ended. The selection and state are reset
    // before activate, so a callback that re-enters the menu finds it idle.
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    _state = State::WAITING;
    if (item) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    _state = State::WAITING;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    // Starts at minus one padding because the loop adds one per child, leaving gaps only between
    // them. Heights 40 and 20 with padding 10 total 70, so y starts at 35 and the items land at 15
    // and -25, first child on top. Positions are item middles, so the stack is centred for items
    // anchored in the middle.
    float height = -padding;
    for (Node* child : children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& children = getChildren();
    float width = -padding;
    for (Node* child : children) width += child->getContentSize().width * child->getScaleX() + padding;
    // The same scheme from left to right: widths 40 and 20 with padding 10 start at -35 and put
    // the items at -15 and 25.
    float x = -width / 2;
    for (Node* child : children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace engine
