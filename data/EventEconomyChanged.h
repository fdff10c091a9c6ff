#pragma once
// A balance changed. Fired by whoever changed it; listeners refresh their displays from the stored balances.
#include <string>

#include "core/EventManager.h"

enum _enumReasonEconomyChanged {
    ECONOMY_CHANGED_GRANT = 1,
    ECONOMY_CHANGED_REWARD = 4,
    ECONOMY_CHANGED_USER_COMMAND = 5,
    ECONOMY_CHANGED_QUEST_REWARDS = 6,
    ECONOMY_CHANGED_WORD_COINS = 7,
    ECONOMY_CHANGED_HEARTS = 8,
};

class EventEconomyChanged : public EventBase {
public:
    EventEconomyChanged(_enumReasonEconomyChanged reason, std::string title, std::string message)
        : reason(reason), title(std::move(title)), message(std::move(message)) {}

    _enumReasonEconomyChanged reason;
    std::string title;
    std::string message;
};
