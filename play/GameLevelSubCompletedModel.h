#pragma once
// The values of the last result shown by the result screen, and two lookups with fixed defaults.
#include <string>

class GameLevelSubCompletedModel {
public:
    void SetLevelAnimation() {
        levelAnimation = true;
        sublevelAnimation = false;
    }
    void SetSublevelAnimation() {
        levelAnimation = false;
        sublevelAnimation = true;
    }
    bool GetLevelAnimation() const { return levelAnimation; }
    bool GetSublevelAnimation() const { return sublevelAnimation; }

    void SetAlreadyCompleteLevelSublevel(int level, int sublevel) {
        alreadyCompleteLevel = level;
        alreadyCompleteSublevel = sublevel;
    }
    void GetAlreadyCompleteLevelSublevel(int& level, int& sublevel) const {
        level = alreadyCompleteLevel;
        sublevel = alreadyCompleteSublevel;
    }

    void SetDailyPuzzleAlreadyPlayedAnimation(bool played) { dailyPuzzleAlreadyPlayed = played; }
    bool GetDailyPuzzleAlreadyPlayedAnimation() const { return dailyPuzzleAlreadyPlayed; }

    void SetPointStarsWon(int points, int stars) {
        pointsWon = points;
        starsWon = stars;
    }
    // The points; the stars go to `stars`.
    int GetPointStarsWon(int& stars) const {
        stars = starsWon;
        return pointsWon;
    }

    // The completed (or replayed) childlevel id.
    void SetCurrSublevel(int childlevel) { currSublevel = childlevel; }
    int GetCurrSublevel() const { return currSublevel; }

    // Name and picture of the current level; both untouched when the position cannot be read, "Level 1" and
    // "Cart_small.png" when the level's row cannot.
    void getLevelNameImageData(std::string& name, std::string& image);
    // The background picture: the month's in a daily puzzle, else that of the completed childlevel's sublevel
    // (written to `sublevel`); "BG2.jpg" when it cannot be read.
    std::string getCurrentSublevelBGImage(int& sublevel);

private:
    bool levelAnimation = false;
    bool sublevelAnimation = false;
    int alreadyCompleteLevel = 0;
    int alreadyCompleteSublevel = 0;
    int pointsWon = 0;
    int starsWon = 0;
    bool dailyPuzzleAlreadyPlayed = false;
    int currSublevel = 0;
};
