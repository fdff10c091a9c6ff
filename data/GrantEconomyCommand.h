#pragma once
// Credits a reward some time after it was earned (an ad's reward, the Facebook-login coins): queued on the
// command queue, it credits the balance on the queue's next tick, then announces the change with
// EventEconomyChanged (reason 1) and a toast.
#include "core/IBaseCommand.h"
#include "data/EconomyManager.h"

class GrantEconomyCommand : public IBaseCommand {
public:
    GrantEconomyCommand(_enumEconomyType type, int amount) : type(type), amount(amount) {}
    // False, with nothing credited or announced, for a zero amount, an unhandled kind or a failed write.
    bool Execute() override;

    _enumEconomyType type;
    int amount;
};
