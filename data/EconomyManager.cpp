/*
 * Keeps the player's balances in memory beside the stored ones and changes both together. A change
 * is computed first, written to the store, logged, and only then copied to memory, so a refused
 * write leaves the memory as it was. Items are spent through UseItem and all balances grow through
 * Add, with member pointers choosing the store's setter and counters; coins are spent by a price
 * table instead. Initialize has to load the balances before the getters and checks mean anything.
 */
#include "data/EconomyManager.h"

#include <cstdint>
#include <limits>
#include <string>

#include "core/Events.h"
#include "core/GameManager.h"
#include "data/LocalDBManager.h"

EconomyManager* EconomyManager::ptrInstance = nullptr;

namespace {
// Said once the store took a new balance: the last such line of a balance is what a crash can no longer undo.
void logStored(const char* name, int value) {
    LocalDBManager::getInstance()->acknowledge(std::string("stored ") + name + " " + std::to_string(value));
}
}  // namespace

// Created on first use, and the constructor registers the event handler, so the manager hears
// Facebook updates only from that moment on.
EconomyManager* EconomyManager::getInstance() {
    if (!ptrInstance) ptrInstance = new EconomyManager();
    return ptrInstance;
}

void EconomyManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

EconomyManager::EconomyManager() {
    EventManager::RegisterForEvent(this, &EconomyManager::OnFBUpdatesAvailable);
}

EconomyManager::~EconomyManager() { EventManager::UnRegisterForEvent(this, &EconomyManager::OnFBUpdatesAvailable); }

void EconomyManager::Callback(BaseNetworkOp*, const void*) {}

bool EconomyManager::Initialize() {
    // Cleared before the read, so no balance of an earlier load survives in a field that the read
    // does not fill.
    _balances = _UserDetails();
    return LocalDBManager::getInstance()->getUserDetails(_balances);
}

bool EconomyManager::LoadData() { return Initialize(); }

// Replaces the memory with the stored balances. Nothing spent or added earlier is lost by this,
// since each change reached the store before the memory.
void EconomyManager::OnFBUpdatesAvailable(EventFBLoginUpdatesAvailable*) { Initialize(); }

// In this getter and those below, the comma expression assigns the balance first and then yields
// true, so the result is true even for a balance of 0.
bool EconomyManager::GetHints(int& out) const { return out = _balances.Hints, true; }
bool EconomyManager::GetArrows(int& out) const { return out = _balances.Arrows, true; }
bool EconomyManager::GetBombs(int& out) const { return out = _balances.Bombs, true; }
bool EconomyManager::GetRockets(int& out) const { return out = _balances.Rockets, true; }
bool EconomyManager::GetWheels(int& out) const { return out = _balances.Wheels, true; }
bool EconomyManager::GetBookViews(int& out) const { return out = _balances.BookViews, true; }
bool EconomyManager::GetPoints(int& out) const { return out = _balances.Points, true; }

bool EconomyManager::GetCurrentEconomy(int& hints, int& wheels, int& points, int& bookViews) const {
    hints = _balances.Hints;
    wheels = _balances.Wheels;
    points = _balances.Points;
    bookViews = _balances.BookViews;
    return true;
}

// The price in coins of one use. A type not listed costs 0, which CanUseCoins accepts for any
// balance that is not negative.
int EconomyManager::getCoinsForAction(int type) const {
    switch (type) {
        case ECONOMY_HINT: return 100;
        case ECONOMY_WHEEL: return 100;
        case ECONOMY_ARROW: return 200;
        case ECONOMY_BOMB: return 300;
        case ECONOMY_ROCKET: return 400;
        default: return 0;
    }
}

bool EconomyManager::CanUseCoins(int type) const { return _balances.Coins >= getCoinsForAction(type); }

// Spends one item. `balance` refers to a field of _balances, while the member pointers name the
// setter and the two usage counters of the same item. With 3 hints it writes 2, logs "stored hints
// 2", counts the use for the puzzle and then sets the memory to 2.
bool EconomyManager::UseItem(int& balance, Writer write, LevelCounter levelCounter, DailyCounter dailyCounter,
                             int puzzleId, const char* name) {
    int n = balance;
    // An empty balance is refused before the store is touched, so neither a write nor a usage
    // count happens.
    if (n <= 0) return false;
    LocalDBManager* store = LocalDBManager::getInstance();
    if (!(store->*write)(n - 1)) return false;
    logStored(name, n - 1);
    // The use is counted only after the write succeeded. The level counter takes the puzzle id as
    // a number, the daily one as text. In other game modes the item is still spent but no use is
    // counted, and a counter's result does not undo the spending.
    switch (GameManager::getInstance()->GetGameMode()) {
        case GAMEMODE_LEVEL: (store->*levelCounter)(puzzleId); break;
        case GAMEMODE_DAILY_PUZZLE: (store->*dailyCounter)(std::to_string(puzzleId)); break;
    }
    balance = n - 1;
    return true;
}

// The setter, both counters and the logged name must belong to the same balance in this method and
// the similar ones below. The setters share one type and so do the counters, so the compiler would
// accept arrows mixed with hints.
bool EconomyManager::UseHint(int puzzleId) {
    return UseItem(_balances.Hints, &LocalDBManager::setUserHints, &LocalDBManager::incrementSublevelHintUsed,
                   &LocalDBManager::incrementDailyPuzzleHintUsed, puzzleId, "hints");
}

bool EconomyManager::UseArrow(int puzzleId) {
    return UseItem(_balances.Arrows, &LocalDBManager::setUserArrows, &LocalDBManager::incrementSublevelArrowUsed,
                   &LocalDBManager::incrementDailyPuzzleArrowUsed, puzzleId, "arrows");
}

bool EconomyManager::UseBomb(int puzzleId) {
    return UseItem(_balances.Bombs, &LocalDBManager::setUserBombs, &LocalDBManager::incrementSublevelBombUsed,
                   &LocalDBManager::incrementDailyPuzzleBombUsed, puzzleId, "bombs");
}

bool EconomyManager::UseRocket(int puzzleId) {
    return UseItem(_balances.Rockets, &LocalDBManager::setUserRockets, &LocalDBManager::incrementSublevelRocketUsed,
                   &LocalDBManager::incrementDailyPuzzleRocketUsed, puzzleId, "rockets");
}

bool EconomyManager::UseWheel(int puzzleId) {
    return UseItem(_balances.Wheels, &LocalDBManager::setUserWheels, &LocalDBManager::incrementSublevelWheelUsed,
                   &LocalDBManager::incrementDailyPuzzleWheelUsed, puzzleId, "wheels");
}

bool EconomyManager::UseBookView(int puzzleId) {
    return UseItem(_balances.BookViews, &LocalDBManager::setUserBookViews,
                   &LocalDBManager::incrementSublevelBookViewUsed, &LocalDBManager::incrementDailyPuzzleBookViewUsed,
                   puzzleId, "book views");
}

// Takes the price of one use from the coins; it does not add or remove the item itself, which is
// left to the caller. Unlike UseItem, the usage counters receive the number of coins paid, not a
// single use.
bool EconomyManager::UseCoins(int type, int puzzleId) {
    int price = getCoinsForAction(type);
    // Subtracted in 64 bits so that a very low balance cannot overflow. With 250 coins an arrow
    // leaves 50, while a bomb gives -50 and is refused.
    int64_t left = static_cast<int64_t>(_balances.Coins) - price;
    if (left < 0) return false;
    LocalDBManager* store = LocalDBManager::getInstance();
    if (!store->setUserCoins(static_cast<int>(left))) return false;
    logStored("coins", static_cast<int>(left));
    switch (GameManager::getInstance()->GetGameMode()) {
        case GAMEMODE_LEVEL: store->incrementSublevelCoinUsed(puzzleId, price); break;
        case GAMEMODE_DAILY_PUZZLE: store->incrementDailyPuzzleCoinUsed(std::to_string(puzzleId), price); break;
    }
    _balances.Coins = static_cast<int>(left);
    return true;
}

// Adds `amount` to one balance and returns false, changing nothing in memory, when the sum does
// not fit or the store refuses it. A negative amount is subtracted, and only the 32-bit range is
// checked: 2 and -5 give -3.
bool EconomyManager::Add(int& balance, Writer write, int amount, const char* name) {
    // Widened before adding, because 2147483647 + 1 would overflow an int before the range check
    // could see it.
    int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min()) return false;
    if (!(LocalDBManager::getInstance()->*write)(static_cast<int>(sum))) return false;
    logStored(name, static_cast<int>(sum));
    balance = static_cast<int>(sum);
    return true;
}

// The second argument has no name and no effect here or in the methods below: the new balance is
// written to the store at once whichever value is passed.
bool EconomyManager::IncrementHints(int amount, bool) {
    return Add(_balances.Hints, &LocalDBManager::setUserHints, amount, "hints");
}
bool EconomyManager::IncrementArrows(int amount, bool) {
    return Add(_balances.Arrows, &LocalDBManager::setUserArrows, amount, "arrows");
}
bool EconomyManager::IncrementBombs(int amount, bool) {
    return Add(_balances.Bombs, &LocalDBManager::setUserBombs, amount, "bombs");
}
bool EconomyManager::IncrementRockets(int amount, bool) {
    return Add(_balances.Rockets, &LocalDBManager::setUserRockets, amount, "rockets");
}
bool EconomyManager::IncrementWheels(int amount, bool) {
    return Add(_balances.Wheels, &LocalDBManager::setUserWheels, amount, "wheels");
}
bool EconomyManager::IncrementBookViews(int amount, bool) {
    return Add(_balances.BookViews, &LocalDBManager::setUserBookViews, amount, "book views");
}
bool EconomyManager::IncrementPoints(int amount, bool) {
    return Add(_balances.Points, &LocalDBManager::setUserPoints, amount, "points");
}
bool EconomyManager::IncrementCoins(int amount, bool) {
    return Add(_balances.Coins, &LocalDBManager::setUserCoins, amount, "coins");
}

// The one-unit forms go through the methods above, so they can fail for the same reasons and their
// result should be checked in the same way.
bool EconomyManager::IncrementHint() { return IncrementHints(1, true); }
bool EconomyManager::IncrementArrows() { return IncrementArrows(1, true); }
bool EconomyManager::IncrementBombs() { return IncrementBombs(1, true); }
bool EconomyManager::IncrementRockets() { return IncrementRockets(1, true); }
bool EconomyManager::IncrementWheel() { return IncrementWheels(1, true); }
bool EconomyManager::IncrementBookView() { return IncrementBookViews(1, true); }
bool EconomyManager::IncrementPoint() { return IncrementPoints(1, true); }
bool EconomyManager::IncrementCoin() { return IncrementCoins(1, true); }
