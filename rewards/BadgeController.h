#pragma once
// Opens the badge popup for a badge of the badges screen.
class BadgeView;
class BadgeModel;

class BadgeController {
public:
    BadgeController(BadgeView* view, BadgeModel* model) : view(view), model(model) {}
    // Tells the popup which badge to show, then opens it; nothing for id 0.
    void triggerBadgePopupView(int badgeId, bool isNew);

private:
    [[maybe_unused]] BadgeView* view;
    [[maybe_unused]] BadgeModel* model;
};
