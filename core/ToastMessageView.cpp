/*
 * Show puts a title and a message into two parallel queues, and a repeating tick takes one pair
 * out, places the card and makes it visible. While the card shows, a second scheduled check moves
 * it when a button comes under it. Placement compares world-space boxes of the card and of the
 * buttons found by walking the current popup or screen. SetEnable stops the display without
 * emptying the queues.
 */
#include "core/ToastMessageView.h"

#include <algorithm>
#include <vector>

#include "core/BaseView.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Two opposite corners are converted and then sorted, so a mirrored node still gives a positive
// size: corners at x 300 and 200 give an origin of 200 and a width of 100.
engine::Rect worldBox(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The boxes of the buttons a player can see in `root`: shown menu items and button widgets with a size.
void collectButtons(engine::Node* root, std::vector<engine::Rect>& boxes) {
    // A hidden or zero-scaled node ends the search for its whole subtree, since nothing below it
    // can be seen.
    if (!root || !root->isVisible() || root->getScaleX() == 0 || root->getScaleY() == 0) return;
    const bool button = dynamic_cast<engine::MenuItem*>(root) || dynamic_cast<engine::ui::Button*>(root);
    if (button && root->getContentSize().width > 0 && root->getContentSize().height > 0) {
        // The button's box stands for everything inside it, so its children are not searched.
        boxes.push_back(worldBox(root));
        return;
    }
    for (engine::Node* child : root->getChildren()) collectButtons(child, boxes);
}

}  // namespace

ToastMessageView* ToastMessageView::create() { return engine::createAndInit<ToastMessageView>(); }

bool ToastMessageView::init() {
    if (!engine::Sprite::init()) return false;
    // A missing card picture does not fail init: the tick still works through the queue, with no
    // texts to fill.
    engine::Sprite* card = engine::Sprite::createWithSpriteFrameName("ToastPopup.png");
    if (card) {
        addChild(card);
        const float w = card->getContentSize().width, h = card->getContentSize().height;
        const std::string font = FontManager::getGridFontName();
        const engine::Color4B white(255, 255, 255, 255);
        GlobalSettingManager* settings = GlobalSettingManager::getInstance();
        float lift = (settings->IsMidRes() || settings->IsSSDRes()) ? 0.03f * h : 0;
        _title = engine::ui::Text::create("Reward!", font, 0.15f * h);
        const std::string sample = "Share this meaning to get 5 hints free!";
        _message = engine::ui::Text::create(sample, font, 0.13f * h);
        if (_title && _message) {
            _title->setTextAreaSize(engine::Size(0.9f * w, 0.18f * h));
            _title->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
            // Anchored at the top centre, so the text area hangs down from its position.
            _title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            _title->setTextColor(white);
            _title->setTouchScaleChangeEnabled(true);
            _title->setPosition(engine::Vec2(w / 2, 0.9f * h + lift));
            card->addChild(_title, 2);
            float line = 0;
            if (auto* probe = engine::Label::createWithTTF(sample, font, 0.13f * h))
                line = probe->getContentSize().height;
            // Room for four lines, measured on a label that is not added to the card.
            _message->setTextAreaSize(engine::Size(0.85f * w, 4 * line));
            _message->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
            _message->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            _message->setTextColor(white);
            _message->setTouchScaleChangeEnabled(true);
            // With a card 200 high, no lift and a title 36 high, the title spans 180 down to 144
            // and the message starts at 180 - 54 = 126.
            _message->setPosition(engine::Vec2(w / 2, 0.9f * h - 1.5f * _title->getContentSize().height));
            card->addChild(_message);
        }
    }
    schedule(engine::schedule_selector(&ToastMessageView::onMessageProcessingloop), 2.5f);
    setVisible(false);
    return true;
}

void ToastMessageView::Show(const std::string& title, const std::string& message) {
    if (title.empty() || message.empty()) return;
    // Both queues grow and shrink together, which keeps a title with its message.
    _titles.push_back(title);
    _messages.push_back(message);
}

// The notice on show is dropped, since its texts have already left the queues. The tick keeps
// running but returns early until the view is enabled again.
void ToastMessageView::SetEnable(bool enable) {
    _enabled = enable;
    if (!enable) {
        setVisible(false);
        _showing = false;
        unschedule("clear of buttons");
    }
}

void ToastMessageView::onMessageProcessingloop(float) {
    if (!_enabled) return;
    // With two notices queued before the first tick, the first shows from 2.5 to 5 seconds and the
    // second from 7.5 to 10, because a tick that finds a card showing hides it.
    if (!_titles.empty() && !_messages.empty() && !_showing) {
        std::string title = _titles.front(), message = _messages.front();
        _titles.pop_front();
        _messages.pop_front();
        if (_title && _message) {
            _title->setString(title);
            _message->setString(message);
        }
        // Placed while still hidden, so the card does not jump in view.
        placeClearOfButtons();
        setVisible(true);
        _showing = true;
        // Buttons that pop in or slide under the card while it shows (a popup opening) move it again.
        schedule(
            [this](float) {
                // Moves the card when it covers a button; one that is already clear stays put,
                // even if its home has become free.
                if (coversAButton()) placeClearOfButtons();
            },
            "clear of buttons");
    } else {
        _showing = false;
        setVisible(false);
        unschedule("clear of buttons");
    }
}

namespace {

std::vector<engine::Rect> shownButtons() {
    // Under a popup the screen's own buttons are dimmed and take no touch: only the popup's count then.
    std::vector<engine::Rect> buttons;
    ViewManager* views = ViewManager::GetInstance();
    engine::Node* popup = views->GetCurrentPopup();
    collectButtons(popup && popup->isVisible() ? popup : views->GetCurrentView(), buttons);
    return buttons;
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so boxes that merely touch do not overlap: a card ending at 200
    // is clear of a button starting at 200.
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

}  // namespace

bool ToastMessageView::coversAButton() const {
    if (getChildren().empty()) return false;
    const engine::Rect card = worldBox(getChildren().at(0));
    const std::vector<engine::Rect> buttons = shownButtons();
    return std::any_of(buttons.begin(), buttons.end(), [&](const engine::Rect& b) { return overlaps(card, b); });
}

void ToastMessageView::placeClearOfButtons() {
    // Home is read at the first placement and not in init, because the position is set from
    // outside after the view is created.
    if (!_homeKnown) {
        _home = getPosition();
        _homeKnown = true;
    }
    // Back to home before measuring, so the offsets below count from home and not from an earlier
    // shift.
    setPosition(_home);
    if (getChildren().empty()) return;
    engine::Node* card = getChildren().at(0);
    const std::vector<engine::Rect> buttons = shownButtons();
    engine::Director* director = engine::Director::getInstance();
    const float bottom = director->getVisibleOrigin().y, top = bottom + director->getVisibleSize().height;
    const engine::Rect home = worldBox(card);
    // For a card 80 high the step is 20 and the offsets tried are 0, 20, -20, 40, -40 and so on,
    // up to the visible height. At equal distance the upward one wins.
    const float step = 0.25f * home.size.height;
    auto clear = [&](float dy) {
        const engine::Rect box(home.origin.x, home.origin.y + dy, home.size.width, home.size.height);
        // A place partly outside the visible area is refused even when no button is there.
        if (box.getMinY() < bottom || box.getMaxY() > top) return false;
        return std::none_of(buttons.begin(), buttons.end(), [&](const engine::Rect& b) { return overlaps(box, b); });
    };
    // Up and down by quarter cards, nearest first; where nothing is clear the card stays at home.
    for (int k = 0; k * step <= top - bottom; ++k)
        for (float dy : {k * step, -k * step})
            if (clear(dy)) {
                // The offset was found in world units and is added to a position in the parent's
                // space, so both need the same scale.
                setPosition(_home + engine::Vec2(0, dy));
                return;
            }
}

std::string ToastMessageView::getTitleText() const { return _title ? _title->getString() : ""; }

std::string ToastMessageView::getMessageText() const { return _message ? _message->getString() : ""; }
