#pragma once
// The game screen's model: the puzzle being played (a childlevel or the daily puzzle) and which childlevel and
// sublevel it belongs to.
#include <string>

#include "data/GameData.h"

class GameModel {
public:
    GameModel();

    // Keeps the childlevel, sublevel and replay flag; with `reload` reads the childlevel from the store (its
    // result is the result), else true. The already-played flag of the record takes `replay` in both cases.
    bool LoadGameData(int childlevel, int sublevel, bool reload, bool replay);
    // Today's daily puzzle into the record; false when there is none.
    bool LoadDailyPuzzle();

    std::string GetDailyPuzzleID() const { return gameData.puzzleIdText; }
    bool GetDailyPuzzleAlreadyPlayed() const { return gameData.alreadyPlayed; }
    _GameData& getGameData() { return gameData; }
    int GetPlayingSublevel() const { return playingSublevel; }
    int GetPlayingChildlevel() const { return playingChildlevel; }
    bool GetChildlevelAlreadyPlayed() const { return childlevelAlreadyPlayed; }

    // The background picture of the puzzle: the month's picture for the daily puzzle, else the sublevel's
    // ("BG2.jpg" when none is stored); in level play the place id becomes the playing sublevel.
    std::string getCurrentSublevelBGImage(int& placeId);

private:
    _GameData gameData;
    int playingChildlevel = 1;
    int playingSublevel = 0;
    bool childlevelAlreadyPlayed = false;
};
