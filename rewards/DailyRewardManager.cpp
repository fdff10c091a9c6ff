#include "rewards/DailyRewardManager.h"

#include <vector>

#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "rewards/DailyRewardPopupView.h"

DailyRewardManager* DailyRewardManager::ptrInstance = nullptr;

DailyRewardManager* DailyRewardManager::getInstance() {
    if (!ptrInstance) ptrInstance = new DailyRewardManager();
    return ptrInstance;
}

void DailyRewardManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void DailyRewardManager::Initialize() {
    int day = GlobalSettingManager::getInstance()->GetDaysPassedInstall();
    if (day == 0) return;
    std::vector<_DailyRewards> rows;
    LocalDBManager::getInstance()->getGrantRewards(day, rows);
    for (const _DailyRewards& row : rows) GrantDailyReward(row);
}

void DailyRewardManager::GrantDailyReward(_DailyRewards row) {
    if (row.Quantity < 1) return;
    // A reveal under way grants today's row itself: showing the popup again would rebuild it over its own
    // flying reward (a return from the background re-runs this check).
    auto* popup = dynamic_cast<DailyRewardPopupView*>(ViewManager::GetInstance()->GetView(POPUP_DAILY_REWARD));
    if (popup && popup->IsRevealRunning()) return;
    ViewManager::GetInstance()->showPopupView(POPUP_DAILY_REWARD);
}

void DailyRewardManager::ProcessDailyRewards(const std::vector<_DailyRewards>& rows) {
    for (const _DailyRewards& row : rows) GrantDailyReward(row);
}
