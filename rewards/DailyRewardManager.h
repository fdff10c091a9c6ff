#pragma once
// Offers the daily reward that is due: the unclaimed schedule rows of today's day number since install.
#include <vector>

#include "data/DBRecords.h"

class DailyRewardManager {
public:
    static DailyRewardManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // Nothing on the install day; otherwise each unclaimed row of today's number is offered.
    void Initialize();
    // Opens the daily-reward popup for a row worth at least 1; credits nothing itself.
    void GrantDailyReward(_DailyRewards row);
    void ProcessDailyRewards(const std::vector<_DailyRewards>& rows);

private:
    DailyRewardManager() = default;
    static DailyRewardManager* ptrInstance;
};
