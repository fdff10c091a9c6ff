#pragma once
// The player's balances in memory, and the only way play changes them: every change is written to UserData
// first and reaches the cache only when the write succeeded. Announcing a change (EventEconomyChanged) is the
// changer's job. Main thread only.
#include <string>

#include "data/DBRecords.h"
#include "server/IRequestCallBack.h"

class EventFBLoginUpdatesAvailable;
class LocalDBManager;

enum _enumEconomyType {
    ECONOMY_HINT = 0,
    ECONOMY_SHARE_REWARD_HINTS = 1,
    ECONOMY_FB_LOGIN_REWARD_COINS = 2,
    ECONOMY_SHARE_REWARD_HINTS_ALT = 3,
    ECONOMY_BOOK_VIEW = 4,
    ECONOMY_WHEEL = 5,
    ECONOMY_ARROW = 6,
    ECONOMY_BOMB = 7,
    ECONOMY_ROCKET = 8,
    ECONOMY_COINS = 9,
};

class EconomyManager : public IRequestCallBack {
public:
    static EconomyManager* getInstance();
    // Unregisters and drops the instance; the next getInstance starts empty (test isolation).
    static void destroyInstance();

    void Callback(BaseNetworkOp* op, const void* userData) override;

    bool Initialize();
    bool LoadData();
    void OnFBUpdatesAvailable(EventFBLoginUpdatesAvailable* event);

    bool GetHints(int& out) const;
    bool GetArrows(int& out) const;
    bool GetBombs(int& out) const;
    bool GetRockets(int& out) const;
    bool GetWheels(int& out) const;
    bool GetBookViews(int& out) const;
    bool GetPoints(int& out) const;
    bool GetCurrentEconomy(int& hints, int& wheels, int& points, int& bookViews) const;

    bool CanUseHint() const { return _balances.Hints > 0; }
    bool CanUseArrow() const { return _balances.Arrows > 0; }
    bool CanUseBomb() const { return _balances.Bombs > 0; }
    bool CanUseRocket() const { return _balances.Rockets > 0; }
    bool CanUseWheel() const { return _balances.Wheels > 0; }
    bool CanUseBookView() const { return _balances.BookViews > 0; }
    int getCoinsForAction(int type) const;
    bool CanUseCoins(int type) const;

    bool UseHint(int puzzleId);
    bool UseArrow(int puzzleId);
    bool UseBomb(int puzzleId);
    bool UseRocket(int puzzleId);
    bool UseWheel(int puzzleId);
    bool UseBookView(int puzzleId);
    bool UseCoins(int type, int puzzleId);

    // The sum is formed in 64 bits; one outside the 32-bit range is refused (false, nothing written).
    bool IncrementHints(int amount, bool flag);
    bool IncrementArrows(int amount, bool flag);
    bool IncrementBombs(int amount, bool flag);
    bool IncrementRockets(int amount, bool flag);
    bool IncrementWheels(int amount, bool flag);
    bool IncrementBookViews(int amount, bool flag);
    bool IncrementPoints(int amount, bool flag);
    bool IncrementCoins(int amount, bool flag);
    bool IncrementHint();
    bool IncrementArrows();
    bool IncrementBombs();
    bool IncrementRockets();
    bool IncrementWheel();
    bool IncrementBookView();
    bool IncrementPoint();
    bool IncrementCoin();

private:
    using Writer = bool (LocalDBManager::*)(int);
    using LevelCounter = bool (LocalDBManager::*)(int);
    using DailyCounter = bool (LocalDBManager::*)(std::string);

    EconomyManager();
    ~EconomyManager() override;
    static EconomyManager* ptrInstance;

    bool UseItem(int& balance, Writer write, LevelCounter levelCounter, DailyCounter dailyCounter, int puzzleId,
                 const char* name);
    bool Add(int& balance, Writer write, int amount, const char* name);

    _UserDetails _balances;
};
