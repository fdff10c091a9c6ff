#pragma once
// A window-sized layer of menu items with its own swallowing touch listener (scene-graph priority).
//
// A began is refused unless the menu is WAITING, enabled and visible with every ancestor visible; otherwise the
// top-most visible, enabled item containing the point is selected and the touch claimed. Moves re-hit and swap
// the selection; the end unselects and activates the selected item without checking the position again; a
// cancel only unselects.
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    // Menu::create(a, b, c) or Menu::create(a, b, c, nullptr); null items are skipped.
    template <class... Items>
    static Menu* create(Items... items) {
        Vector<MenuItem*> list;
        (appendItem(list, items), ...);
        return createWithArray(list);
    }
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return create(item); }
    bool init() override { return initWithArray(Vector<MenuItem*>()); }
    // Window-size content with the anchor ignored, at the window centre; items at z 0, 1, 2 ... in list order.
    bool initWithArray(const Vector<MenuItem*>& items);

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Centred on the menu origin; every item counts, visible or not.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // The top-most visible, enabled item whose (0, 0, content size) holds the touch point.
    MenuItem* getItemForTouch(Touch* touch);

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;

    Menu();
    ~Menu() override;

    static constexpr float kDefaultPadding = 5;

protected:
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;
    bool _enabled = true;

private:
    static void appendItem(Vector<MenuItem*>& list, MenuItem* item) {
        if (item) list.pushBack(item);
    }
    void registerListener();

    EventListenerTouchOneByOne* _listener = nullptr;  // retained
};

}  // namespace engine
