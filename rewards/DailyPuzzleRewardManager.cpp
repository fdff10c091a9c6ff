/*
 * Looks up daily-puzzle reward rows by days since install and hands each row to
 * DailyRewardManager, which decides whether the daily-reward popup opens. It credits nothing
 * itself, and the single instance is created on first use and lives until destroyInstance.
 */
#include "rewards/DailyPuzzleRewardManager.h"

#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"
#include "rewards/DailyRewardManager.h"

DailyPuzzleRewardManager* DailyPuzzleRewardManager::ptrInstance = nullptr;

DailyPuzzleRewardManager* DailyPuzzleRewardManager::getInstance() {
    if (!ptrInstance) ptrInstance = new DailyPuzzleRewardManager();
    return ptrInstance;
}

void DailyPuzzleRewardManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void DailyPuzzleRewardManager::Initialize() {
    std::vector<_DailyRewards> rows;
    LocalDBManager::getInstance()->getAvailableDailyPuzzleRewards(
        GlobalSettingManager::getInstance()->GetDaysPassedInstall(), rows);
}

bool DailyPuzzleRewardManager::GetDailyPuzzleRewards(std::vector<_DailyRewards>& rows) {
    // On the install day the count is 0, so the rows of day 1 are asked for.
    const int tomorrow = GlobalSettingManager::getInstance()->GetDaysPassedInstall() + 1;
    return LocalDBManager::getInstance()->getAvailableDailyPuzzleRewards(tomorrow, rows);
}

void DailyPuzzleRewardManager::GrantDailyReward(_DailyRewards row) {
    DailyRewardManager::getInstance()->GrantDailyReward(row);
}

void DailyPuzzleRewardManager::ProcessDailyRewards(const std::vector<_DailyRewards>& rows) {
    for (const _DailyRewards& row : rows) GrantDailyReward(row);
}
