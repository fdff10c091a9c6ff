/*
 * Keeps an ordered record of items beside the scroll view's children and stacks them in the inner
 * container. Children come in through the addChild() overloads or insertCustomItem(), which end in
 * adoptItem(), and leave through removeChild() or removeAllChildrenWithCleanup(). Changes to
 * items, gravity, margin or direction only request a layout; doLayout() later sizes the container
 * and places the items in one pass. Touches go through the base's drag tracking first and may then
 * be reported as a selection.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ListView::ListView() = default;

ListView::~ListView() {
    if (_model) _model->release();
}

ListView* ListView::create() { return createAndInit<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setItemModel(Widget* model) {
    // Retaining the new model before releasing the old one keeps the object alive when the same
    // model is set again. Null just clears the model.
    if (model) model->retain();
    if (_model) _model->release();
    _model = model;
}

void ListView::pushBackDefaultItem() { insertDefaultItem(static_cast<long>(_items.size())); }

void ListView::insertDefaultItem(long index) {
    if (_model) insertCustomItem(_model->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<long>(_items.size())); }

void ListView::insertCustomItem(Widget* item, long index) {
    if (!item || item->getParent()) {
        // The container logs the refusal.
        ScrollView::addChild(item);
        return;
    }
    // The qualified call matters: a plain addChild() would reach the override below, which adopts
    // the item at the end, and adoptItem() would then register it a second time.
    ScrollView::addChild(item, item->getLocalZOrder());
    adoptItem(item, index);
}

// Runs after the child was added, because it checks the parent: non-widgets and children outside
// the inner container do not become items. An index out of range means the end, so with 3 items
// both -1 and 7 become 3.
void ListView::adoptItem(Node* child, long index) {
    auto* item = dynamic_cast<Widget*>(child);
    if (!item || child->getParent() != getInnerContainer()) return;
    long count = static_cast<long>(_items.size());
    if (index < 0 || index > count) index = count;
    _items.insert(static_cast<std::size_t>(index), item);
    requestDoLayout();
}

void ListView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void ListView::addChild(Node* child, int localZOrder) {
    ScrollView::addChild(child, localZOrder);
    adoptItem(child, -1);
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    ScrollView::addChild(child, localZOrder, tag);
    adoptItem(child, -1);
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    ScrollView::addChild(child, localZOrder, name);
    adoptItem(child, -1);
}

// Keeps the selection on the same item when an earlier one goes: with index 3 selected, removing
// item 1 makes it 2. Removing the selected item itself resets it to -1.
void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* item = dynamic_cast<Widget*>(child); item && _items.contains(item)) {
        long index = _items.getIndex(item);
        if (index == _curSelectedIndex) _curSelectedIndex = -1;
        else if (index < _curSelectedIndex) --_curSelectedIndex;
        _items.eraseObject(item);
        requestDoLayout();
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    _curSelectedIndex = -1;
    requestDoLayout();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
}

void ListView::removeLastItem() {
    if (!_items.empty()) removeItem(static_cast<long>(_items.size()) - 1);
}

void ListView::removeItem(long index) {
    if (Widget* item = getItem(index)) removeChild(item, true);
}

void ListView::removeAllItems() { removeAllChildren(); }

Widget* ListView::getItem(long index) const {
    if (index < 0 || index >= static_cast<long>(_items.size())) return nullptr;
    return _items.at(static_cast<std::size_t>(index));
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    requestDoLayout();
}

void ListView::setDirection(Direction direction) {
    // A list runs one way only.
    ScrollView::setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
    requestDoLayout();
}

// Stacks along the list with scaled sizes. Two items 50 and 30 high with margin 10 total 90; in a
// view 60 high the container becomes 90 high and the lower edges land at 40 and 0. In a view 200
// high they land at 150 and 110, still starting from the top.
void ListView::doLayout() {
    bool vertical = getDirection() == Direction::VERTICAL;
    const Size& view = getContentSize();
    float total = 0;
    for (Widget* item : _items) {
        const Size& s = item->getContentSize();
        total += (vertical ? s.height * std::fabs(item->getScaleY()) : s.width * std::fabs(item->getScaleX()));
    }
    if (!_items.empty()) total += _itemsMargin * static_cast<float>(_items.size() - 1);
    Size inner = getInnerContainerSize();
    if (vertical) inner.height = std::max(view.height, total);
    else inner.width = std::max(view.width, total);
    setInnerContainerSize(inner);
    // Read back because the setter raises both axes to at least the view size, and the cross
    // placement below needs the final width or height.
    inner = getInnerContainerSize();

    // Along the list: from the top (left); across it: by gravity (a gravity of the other axis centres).
    float cursor = vertical ? inner.height : 0;
    for (Widget* item : _items) {
        Size s(item->getContentSize().width * std::fabs(item->getScaleX()),
               item->getContentSize().height * std::fabs(item->getScaleY()));
        Vec2 anchor = item->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : item->getAnchorPoint();
        Vec2 lowerLeft;
        if (vertical) {
            cursor -= s.height;
            lowerLeft.y = cursor;
            cursor -= _itemsMargin;
            switch (_gravity) {
                case Gravity::LEFT: lowerLeft.x = 0; break;
                case Gravity::RIGHT: lowerLeft.x = inner.width - s.width; break;
                default: lowerLeft.x = (inner.width - s.width) / 2; break;
            }
        } else {
            lowerLeft.x = cursor;
            cursor += s.width + _itemsMargin;
            switch (_gravity) {
                case Gravity::BOTTOM: lowerLeft.y = 0; break;
                case Gravity::TOP: lowerLeft.y = inner.height - s.height; break;
                default: lowerLeft.y = (inner.height - s.height) / 2; break;
            }
        }
        // A position refers to the anchor point, so the anchor's share of the scaled size is added
        // to the lower left corner: x 0, width 100 and anchor 0.5 give 50.
        item->setPosition(Vec2(lowerLeft.x + anchor.x * s.width, lowerLeft.y + anchor.y * s.height));
    }
}

Widget* ListView::itemOf(Widget* widget) const {
    for (Node* n = widget; n; n = n->getParent())
        if (n->getParent() == getInnerContainer()) {
            auto* item = dynamic_cast<Widget*>(n);
            return item && _items.contains(item) ? item : nullptr;
        }
    return nullptr;
}

void ListView::report(EventType type) {
    if (!_listCallback) return;
    // The callback may drop the last outside reference to the list or replace the listener, so the
    // list is retained and the function copied for the length of the call.
    retain();
    ccListViewCallback callback = _listCallback;
    callback(this, type);
    release();
}

bool ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!isTouchEnabled()) return ScrollView::interceptTouchEvent(type, sender, touch);
    // Read before the base handles the event, since its end handling clears the drag state and a
    // finished drag would then look like a tap.
    bool wasDragging = isDragging();
    bool taken = ScrollView::interceptTouchEvent(type, sender, touch);
    if (type == TouchEventType::BEGAN) {
        if (Widget* item = itemOf(sender)) {
            _curSelectedIndex = getIndex(item);
            _selectionTouch = touch;
            report(EventType::ON_SELECTED_ITEM_START);
        }
    } else if (type == TouchEventType::ENDED || type == TouchEventType::CANCELED) {
        // Only the touch that made the selection can complete it. A cancel forgets that touch
        // without reporting an end.
        bool selecting = _selectionTouch == touch;
        if (selecting) _selectionTouch = nullptr;
        if (selecting && type == TouchEventType::ENDED && !wasDragging) report(EventType::ON_SELECTED_ITEM_END);
    }
    return taken;
}

Widget* ListView::createCloneInstance() const { return ListView::create(); }

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* list = dynamic_cast<const ListView*>(model);
    if (!list) return;
    // The clone shares the model object with its source and holds its own reference to it.
    setItemModel(list->_model);
    _gravity = list->_gravity;
    _itemsMargin = list->_itemsMargin;
    _listCallback = list->_listCallback;
    requestDoLayout();
}

void ListView::copyClonedWidgetChildren(const Widget* model) {
    auto* list = dynamic_cast<const ListView*>(model);
    if (!list) return ScrollView::copyClonedWidgetChildren(model);
    // Goes through pushBackCustomItem() so that the clones are registered as items, in list order.
    for (Widget* item : list->_items) pushBackCustomItem(item->clone());
}

}  // namespace engine::ui
