#pragma once
// The rewards of the daily-puzzle schedule (table DailyPuzzleBenefitsData), by day number since install, shaped
// like DailyRewardManager. No flow of the game offers them yet.
#include <vector>

#include "data/DBRecords.h"

class DailyPuzzleRewardManager {
public:
    static DailyPuzzleRewardManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // Reads today's rows and keeps nothing: the schedule is looked at, no reward is offered.
    void Initialize();
    // The rows of tomorrow's day number, added to the list.
    bool GetDailyPuzzleRewards(std::vector<_DailyRewards>& rows);
    // As DailyRewardManager: the daily-reward popup opens for a row worth at least 1.
    void GrantDailyReward(_DailyRewards row);
    void ProcessDailyRewards(const std::vector<_DailyRewards>& rows);

private:
    DailyPuzzleRewardManager() = default;
    static DailyPuzzleRewardManager* ptrInstance;
};
