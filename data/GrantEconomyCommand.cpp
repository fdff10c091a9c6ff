/*
 * Carries out a queued reward: the kind picks a row holding the balance to credit and the texts to
 * show, the credit goes through EconomyManager, and only a successful one is announced, by event
 * and by toast.
 */
#include "data/GrantEconomyCommand.h"

#include <string>

#include "core/GlobalSettingManager.h"
#include "data/EventEconomyChanged.h"

namespace {

// What one kind of grant needs: the EconomyManager method that adds the amount, and the wording
// for the announcement.
struct Grant {
    bool (EconomyManager::*credit)(int, bool);
    const char* title;
    const char* message;  // follows the amount
};

// The kinds a grant can credit; the others (arrows, bombs, rockets) are never granted this way.
const Grant* grantFor(_enumEconomyType type) {
    // Static, so the pointers handed out stay valid after the function returns.
    static const Grant kHints{&EconomyManager::IncrementHints, "Ad Reward", " Hints have been credited"};
    static const Grant kShareHints{&EconomyManager::IncrementHints, "Share Reward", " Hints have been credited"};
    static const Grant kLoginCoins{&EconomyManager::IncrementCoins, "FB Login ", " Coins have been credited"};
    static const Grant kBookViews{&EconomyManager::IncrementBookViews, "Ad Reward", " Book View have been credited"};
    static const Grant kWheels{&EconomyManager::IncrementWheels, "Ad Reward", " Wheel Spin have been credited"};
    static const Grant kVideoCoins{&EconomyManager::IncrementCoins, "Reward Video ", " Coins have been credited"};
    switch (type) {
        case ECONOMY_HINT: return &kHints;
        case ECONOMY_SHARE_REWARD_HINTS:
        case ECONOMY_SHARE_REWARD_HINTS_ALT: return &kShareHints;
        case ECONOMY_FB_LOGIN_REWARD_COINS: return &kLoginCoins;
        case ECONOMY_BOOK_VIEW: return &kBookViews;
        case ECONOMY_WHEEL: return &kWheels;
        case ECONOMY_COINS: return &kVideoCoins;
        default: return nullptr;
    }
}

}  // namespace

bool GrantEconomyCommand::Execute() {
    if (amount == 0) return false;
    const Grant* grant = grantFor(type);
    if (!grant) return false;
    // Credit comes first because listeners refresh from the stored balances; announcing earlier
    // would show them the old number.
    if (!(EconomyManager::getInstance()->*(grant->credit))(amount, true)) return false;
    // The message's own leading space separates it from the number: 5 with ECONOMY_HINT gives "5
    // Hints have been credited".
    const std::string message = std::to_string(amount) + grant->message;
    EventEconomyChanged event(ECONOMY_CHANGED_GRANT, grant->title, message);
    EventManager::FireEvent(event);
    GlobalSettingManager::getInstance()->ShowToastMessage(grant->title, message);
    return true;
}
