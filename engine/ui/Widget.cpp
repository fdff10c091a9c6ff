/*
 * Turns touches from the dispatcher into a pressed state, application callbacks and offers to
 * ancestor widgets. A touch is accepted by acceptsPoint, then each phase updates the highlight,
 * calls emit and goes up the tree through propagateTouchEvent. Once an ancestor claims a move, the
 * widget sends CANCELED and from then on only passes the phases up. Cloning makes an instance of
 * the right kind, copies its properties, then clones the child widgets.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/scene/Sprite.h"

namespace engine::ui {

namespace {
// Keeps a widget alive while its own callbacks run (a callback may remove it).
class Hold {
public:
    explicit Hold(Ref* ref) : _ref(ref) { _ref->retain(); }
    ~Hold() { _ref->release(); }
    // A copied Hold would release the reference twice for one retain.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Ref* _ref;
};
}  // namespace

Widget::Widget() = default;

Widget::~Widget() {
    // The node's own destructor removes the listener from the dispatcher.
    if (_listener) _listener->release();
}

Widget* Widget::create() { return createAndInit<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Lets a colour or opacity set on the widget reach the child pictures and labels that do the
    // drawing.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    // Removal with cleanup drops the listener from the dispatcher; a widget added again gets it back.
    updateListener();
}

// Can be called at any time: the isRegistered tests keep the listener from being added or removed
// twice. Switching touch off keeps the listener object for later use.
void Widget::updateListener() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!_touchEnabled) {
        if (_listener && _listener->isRegistered()) dispatcher->removeEventListener(_listener);
        return;
    }
    if (!_listener) {
        _listener = EventListenerTouchOneByOne::create();
        // The widget's own reference keeps the listener alive while it is out of the dispatcher.
        _listener->retain();
        // These call the virtual handlers, so overrides in derived widgets such as Slider and
        // Switch get the touches.
        _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    _listener->setSwallowTouches(_swallowTouches);
    if (!_listener->isRegistered()) dispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    updateListener();
}

void Widget::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // The press is dropped before the hook runs, so a subclass choosing its picture there no
    // longer sees a highlighted widget.
    if (!enabled) setHighlighted(false);
    onEnabledChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    // Without a listener the flag is just stored, and updateListener applies it when it creates
    // one.
    if (_listener) _listener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    // The test is done in the widget's own space, so its scale and rotation, and those of its
    // ancestors, are taken into account.
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Goes all the way up, because any clipping ancestor can hide the point: a button scrolled out
    // of a clipped view must not react there.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* widget = dynamic_cast<Widget*>(n);
        if (widget && widget->clipsChildren() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* widget = dynamic_cast<Widget*>(n)) return widget;
    return nullptr;
}

bool Widget::isAncestorsVisible() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::acceptsPoint(const Vec2& worldPoint) const {
    // Press, move and release share this test, so a widget hidden or disabled during a touch ends
    // it with CANCELED and no click.
    return _enabled && isVisible() && isAncestorsVisible() && hitTest(worldPoint) &&
           isClippingParentContainsPoint(worldPoint);
}

void Widget::emit(TouchEventType type) {
    if (_touchCallback) _touchCallback(this, type);
    // Looked up after the touch callback has run, so a click callback changed there already
    // applies to this release.
    if (type == TouchEventType::ENDED && _clickCallback) _clickCallback(this);
}

bool Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!_propagateTouchEvents) return false;
    Widget* parent = getWidgetParent();
    return parent && parent->interceptTouchEvent(type, this, touch);
}

// By default a widget claims nothing and passes the offer on with the original sender, so an
// ancestor that does claim it knows which widget holds the touch. A widget with propagation off
// ends the chain.
bool Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!_propagateTouchEvents) return false;
    Widget* parent = getWidgetParent();
    return parent && parent->interceptTouchEvent(type, sender, touch);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!_touchEnabled || !acceptsPoint(touch->getLocation())) return false;
    Hold hold(this);
    _takenOver = false;
    _touchBeganPosition = _touchMovePosition = touch->getLocation();
    setHighlighted(true);
    emit(TouchEventType::BEGAN);
    // The result is ignored: an ancestor can take a touch over only on a move.
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    Hold hold(this);
    _touchMovePosition = touch->getLocation();
    if (_takenOver) {
        // The ancestor still needs the moves, for example to go on scrolling, but the widget's own
        // highlight and callbacks stay quiet.
        propagateTouchEvent(TouchEventType::MOVED, touch);
        return;
    }
    // Sliding off the widget drops the highlight and sliding back restores it.
    setHighlighted(acceptsPoint(_touchMovePosition));
    emit(TouchEventType::MOVED);
    if (propagateTouchEvent(TouchEventType::MOVED, touch) && !_takenOver) {
        // Set before CANCELED goes out, so the later end or cancel of this touch emits nothing
        // more.
        _takenOver = true;
        setHighlighted(false);
        emit(TouchEventType::CANCELED);
    }
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    Hold hold(this);
    _touchEndPosition = touch->getLocation();
    // Tested before the highlight is cleared, because that may change the widget's size. A Text
    // 100 wide grows to 110 while pressed, so a release 53 from its centre is inside now but would
    // be outside afterwards.
    bool inside = acceptsPoint(_touchEndPosition);
    setHighlighted(false);
    if (!_takenOver) emit(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
    // Sent even after a takeover or a release outside, so that an ancestor following the touch can
    // finish.
    propagateTouchEvent(TouchEventType::ENDED, touch);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    Hold hold(this);
    _touchEndPosition = touch->getLocation();
    setHighlighted(false);
    if (!_takenOver) emit(TouchEventType::CANCELED);
    propagateTouchEvent(TouchEventType::CANCELED, touch);
}

Sprite* Widget::createImage(const std::string& name, TextureResType type) {
    return type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

void Widget::showStateImage(Node* normal, Node* pressed, Node* disabled, bool enabled, bool isPressed) {
    // A state without its own picture falls back to the normal one, so a widget with only a normal
    // picture shows it in every state.
    Node* shown = normal;
    if (!enabled && disabled) shown = disabled;
    else if (enabled && isPressed && pressed) shown = pressed;
    for (Node* image : {normal, pressed, disabled})
        if (image) image->setVisible(image == shown);
}

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copyProperties(const Widget* model) {
    setName(model->getName());
    setTag(model->getTag());
    setLocalZOrder(model->getLocalZOrder());
    setAnchorPoint(model->getAnchorPoint());
    ignoreAnchorPointForPosition(model->isIgnoreAnchorPointForPosition());
    setContentSize(model->getContentSize());
    setPosition(model->getPosition());
    setScale(model->getScaleX(), model->getScaleY());
    setRotation(model->getRotation());
    setVisible(model->isVisible());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setUserData(model->getUserData());
    // Set before touch is enabled, so the listener starts with the right swallowing.
    setSwallowTouches(model->_swallowTouches);
    setPropagateTouchEvents(model->_propagateTouchEvents);
    setTouchEnabled(model->_touchEnabled);
    setEnabled(model->_enabled);
    // The clone shares the model's callbacks, but emit passes the clone as the sender.
    _touchCallback = model->_touchCallback;
    _clickCallback = model->_clickCallback;
    // Kinds that size themselves (texts, images) recompute their size here.
    copySpecialProperties(model);
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    // Own properties come before the children, so these are added to a widget that is already set
    // up.
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

void Widget::copyClonedWidgetChildren(const Widget* model) {
    for (Node* child : model->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        // Plain nodes are skipped. Pictures and labels belonging to a widget are rebuilt by its
        // create or copySpecialProperties, and copying them here would double them.
        if (!widget) continue;
        if (Widget* childCopy = widget->clone()) addChild(childCopy, childCopy->getLocalZOrder());
    }
}

}  // namespace engine::ui
