#pragma once
// Data of the main menu: a copy of the player's balances, refreshed by every read.
#include <string>

#include "data/DBRecords.h"

class LaunchModel {
public:
    LaunchModel();

    // Re-reads the balances; false (copy kept) when the read fails.
    bool LoadData();
    // Re-read each time; the previous copy when the read fails.
    int getPoints();
    int getWheels();
    int getHints();
    int getBookViews();
    bool IsDailyPuzzleAvailable() const { return _dailyPuzzleAvailable; }
    // "LEVEL %d" with the current childlevel id; false (text untouched) when the position cannot be read.
    bool getCurrentSublevel(std::string& text);
    // The current month's background picture; the id is left as it is.
    std::string getCurrentSublevelBGImage(int& particleId);
    // The current level's name and picture ("Level 1" / "Cart_small.png" when only the position was read).
    void getLevelNameImageData(std::string& name, std::string& image);

private:
    _UserDetails _details;
    bool _dailyPuzzleAvailable = false;
};
