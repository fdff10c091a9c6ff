#pragma once
// One puzzle, a childlevel or the daily puzzle: the stored texts, counts and flags, the three colours and the
// maps the loaders derive from the texts. A plain value type; assignment copies everything.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"

// The largest side of a board: a puzzle whose stored rows or columns lie outside 1 to this is refused, whether
// it is loaded, changed by a server command or handed in by a server answer.
inline constexpr int32_t kLargestBoardSide = 12;
inline bool IsBoardSizeAllowed(int32_t rows, int32_t columns) {
    return rows >= 1 && rows <= kLargestBoardSide && columns >= 1 && columns <= kLargestBoardSide;
}

class _GameData {
public:
    _GameData() { reset(); }

    // Empties texts, lists and maps; zeroes counts and flags; sets the default colours.
    void reset();

    bool operator==(const _GameData& other) const;
    bool operator!=(const _GameData& other) const { return !(*this == other); }

    std::string puzzleIdText;
    std::string timekey;
    std::string word;
    std::string listOfWords;
    std::string listOfBonusWords;
    std::string letterArrangement;
    std::string revealedLetterArrangement;
    std::string revealedWords;
    std::string revealedBonusWords;
    int32_t id = 0;
    int32_t numOfRows = 0;
    int32_t numOfColumns = 0;
    int32_t numOfWords = 0;
    int32_t hintUsed = 0;
    int32_t completed = 0;
    int32_t shortestWordLength = 0;
    bool alreadyPlayed = false;
    bool started = false;
    engine::Color3B boardColor;
    engine::Color3B lineColor;
    engine::Color3B tileTextColor;
    std::vector<std::string> words;
    std::vector<std::string> extraWords;
    std::map<int32_t, std::map<int32_t, std::string>> letterGrid;
    std::map<int32_t, std::map<int32_t, std::string>> revealedGrid;
    std::map<std::string, std::string> wordMeanings;
    std::map<std::string, int32_t> meaningIds;
    std::map<std::string, bool> wordsInBook;
    std::map<std::string, std::vector<engine::Vec2>> wordCells;
    std::map<std::string, std::string> wordArrangements;
    std::map<int32_t, bool> revealedWordIndices;
    std::map<std::string, bool> foundBonusWords;
};
