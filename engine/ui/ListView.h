#pragma once
// A scroll view whose widget children are items stacked from the top (left) in order, with margins between
// them and a gravity across the list. Item changes and requestDoLayout() mark the list dirty; the layout runs
// at the next visit or at once on forceDoLayout(). The inner size along the list is max(view, total).
//
// Selection: a began on a touch-enabled widget inside an item sets the current index and reports
// ON_SELECTED_ITEM_START; its end reports ON_SELECTED_ITEM_END unless the touch became a drag. The item's own
// widget events come first.
#include <functional>

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START = 0, ON_SELECTED_ITEM_END = 1 };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    bool init() override;

    // The model is retained; pushBackDefaultItem() appends a clone of it.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _model; }
    void pushBackDefaultItem();
    void insertDefaultItem(long index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, long index);
    void removeLastItem();
    void removeItem(long index);
    void removeAllItems();
    Widget* getItem(long index) const;
    const Vector<Widget*>& getItems() const { return _items; }
    long getIndex(Widget* item) const { return _items.getIndex(item); }

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setDirection(Direction direction) override;

    void addEventListener(const ccListViewCallback& callback) { _listCallback = callback; }
    // -1 until an item was touched.
    long getCurSelectedIndex() const { return _curSelectedIndex; }

    // Widgets added as children become items at the end.
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    ListView();
    ~ListView() override;

protected:
    void doLayout() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;

private:
    // Registers a child just added to the container as an item at `index` (-1: the end).
    void adoptItem(Node* child, long index);
    // The item holding the widget (the widget itself or an ancestor), or nullptr.
    Widget* itemOf(Widget* widget) const;
    void report(EventType type);

    Vector<Widget*> _items;
    Widget* _model = nullptr;  // retained
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    float _itemsMargin = 0;
    long _curSelectedIndex = -1;
    Touch* _selectionTouch = nullptr;  // not retained; the touch that selected, compared only
    ccListViewCallback _listCallback;
};

}  // namespace engine::ui
