/*
 * Fires the event with the badge id and flag before asking for the popup; id 0 stops both.
 */
#include "rewards/BadgeController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ViewManager.h"

void BadgeController::triggerBadgePopupView(int badgeId, bool isNew) {
    if (badgeId == 0) return;
    EventShowBadge event(badgeId, isNew);
    EventManager::FireEvent(event);
    ViewManager::GetInstance()->showPopupView(POPUP_BADGES);
}
