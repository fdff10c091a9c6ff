/*
 * Resets a puzzle record to its defaults and compares two records by value. Both jobs list the
 * members by hand, so a new member has to be added to fields() as well as to reset().
 */
#include "data/GameData.h"

#include <tuple>

namespace {
// The tuple holds references, so nothing is copied, but it must not outlive d. A member missing
// here would be ignored by both == and !=.
auto fields(const _GameData& d) {
    return std::tie(d.puzzleIdText, d.timekey, d.word, d.listOfWords, d.listOfBonusWords, d.letterArrangement,
                    d.revealedLetterArrangement, d.revealedWords, d.revealedBonusWords, d.id, d.numOfRows,
                    d.numOfColumns, d.numOfWords, d.hintUsed, d.completed, d.shortestWordLength, d.alreadyPlayed,
                    d.started, d.boardColor, d.lineColor, d.tileTextColor, d.words, d.extraWords, d.letterGrid,
                    d.revealedGrid, d.wordMeanings, d.meaningIds, d.wordsInBook, d.wordCells, d.wordArrangements,
                    d.revealedWordIndices, d.foundBonusWords);
}
}  // namespace

void _GameData::reset() {
    for (std::string* text : {&puzzleIdText, &timekey, &word, &listOfWords, &listOfBonusWords, &letterArrangement,
                              &revealedLetterArrangement, &revealedWords, &revealedBonusWords})
        text->clear();
    for (int32_t* number : {&id, &numOfRows, &numOfColumns, &numOfWords, &hintUsed, &completed, &shortestWordLength})
        *number = 0;
    alreadyPlayed = false;
    started = false;
    boardColor = engine::Color3B(0, 0, 0);
    lineColor = engine::Color3B(0, 255, 0);
    tileTextColor = engine::Color3B(255, 255, 255);
    words.clear();
    extraWords.clear();
    letterGrid.clear();
    revealedGrid.clear();
    wordMeanings.clear();
    meaningIds.clear();
    wordsInBook.clear();
    wordCells.clear();
    wordArrangements.clear();
    revealedWordIndices.clear();
    foundBonusWords.clear();
}

// Maps compare by their entries: a letterGrid with an empty row 3, as letterGrid[3] creates on a
// mere lookup, differs from one without that row.
bool _GameData::operator==(const _GameData& other) const { return fields(*this) == fields(other); }
