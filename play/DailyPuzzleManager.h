#pragma once
// Today's daily puzzle, found by the date key "%02d_%02d_%04d" (day, month, year) of the local date. When no
// stored puzzle carries today's key the stored series is re-dated to start today.
#include <string>

#include "data/GameData.h"

class DailyPuzzleManager {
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
    // Whether a puzzle of today is held; after the date changed it loads today's and answers false once.
    bool IsDailyPuzzleAvailable();
    // Whether the held puzzle is not solved yet.
    bool IsNewDailyPuzzleAvailable() const { return newAvailable; }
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
