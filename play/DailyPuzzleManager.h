#pragma once
// Today's daily puzzle, found by the date key "%02d_%02d_%04d" (day, month, year) of the local date. When no
// stored puzzle carries today's key the stored series is re-dated to start today.
#include <string>

#include <rapidjson/fwd.h>

#include "data/GameData.h"
#include "server/IRequestCallBack.h"

class GetDailyPuzzleDataOp;

class DailyPuzzleManager : public IRequestCallBack {
public:
    static DailyPuzzleManager* getInstance();
    // Drops the instance; the next getInstance starts empty (test isolation).
    static void destroyInstance();

    // Loads the puzzle of today's key.
    void Initialize();
    std::string GetCurrDate() const;
    void FetchDailyPuzzle(std::string key);
    // Re-dates the stored puzzles from today on, then loads the key again.
    void ResetDailyPuzzleDataAndFetch(std::string key);
    // Whether the held puzzle is not solved yet.
    bool IsNewDailyPuzzleAvailable() const { return newAvailable; }
    // After a change of date: both flags drop, the new day's puzzle is loaded and the answer is false once.
    bool IsDailyPuzzleAvailable();
    // A copy of the held puzzle (reloaded first when the board saved progress since); false when none is held.
    bool GetDailyPuzzle(_GameData& out);
    // After a solve of the held puzzle: no new-marker, stored as completed. Any other key does nothing.
    void ResetNewDailyPuzzle(std::string key);
    void SetDailyPuzzleStarted(std::string key);
    void SetDailyPuzzleCompleted(std::string key);
    // One more badge day after a first solve; the badge is earned when its days are reached.
    void IncrementBadge();
    // No request for the daily puzzle is sent: the server route stays dormant.
    void SendDailyPuzzleRequest(std::string) {}

    // Receiver of the daily-puzzle request's answer: a successful one is taken up by TakeDailyPuzzleAnswer; any
    // other op or status is ignored.
    void Callback(BaseNetworkOp* op, const void* userData) override;
    // Reads the op's answer into a fresh record (GetDailyPuzzleDataOp::getDailyPuzzleData), stores it (unless
    // its date is stored already) and holds it. False, changing nothing, when the answer holds no valid puzzle.
    bool TakeDailyPuzzleAnswer(const GetDailyPuzzleDataOp& op);
    // The reader of the daily-puzzle answer: every member present with its type, else false with nothing
    // written. A board outside 1 to 12 rows or columns, no words, letters placed off the board or an id that is
    // not a positive 32-bit number refuse it. Fills the texts, counts and the two maps (meanings and arrangements
    // of the puzzle's own words only); the stored row gives the rest when it is loaded.
    static bool ReadDailyPuzzleAnswer(const rapidjson::Value& answer, _GameData& out);
    bool IsLoaded() const { return loaded; }
    const std::string& GetDateKey() const { return dateKey; }

private:
    DailyPuzzleManager() = default;
    static DailyPuzzleManager* ptrInstance;
    // Takes the freshly read puzzle as the one held for the key.
    void hold(const std::string& key);

    bool loaded = false;
    bool newAvailable = false;
    _GameData puzzle;
    std::string dateKey;
};
