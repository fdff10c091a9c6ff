#pragma once
// Crossword layout: places words on straight runs that cross properly, without accidental words,
// then normalises the board onto one of the sides that have pictures.
#include <string>
#include <vector>

#include "content/Random.h"

namespace content {

struct Cell {
    int row, col;
    char letter;
    bool operator==(const Cell& o) const { return row == o.row && col == o.col && letter == o.letter; }
};

struct Board {
    int rows = 0, cols = 0;               // NumOfRows, NumOfColumns (the side)
    std::vector<std::string> words;       // by length, then byte order
    std::vector<std::vector<Cell>> cells; // the cells of each word, in letter order
};

// The sides with board pictures and the fewest rows their pictures allow.
const std::vector<int>& boardSides();
int minRowsForSide(int side);

// candidates[0] is laid across first (the word that uses every letter); the others follow in the given
// order of preference. Tries up to 20 orders; false when no layout reaches minWords within maxSide.
bool layoutBoard(const std::vector<std::string>& candidates, int maxSide, int minWords, int targetWords,
                 Stream& rng, Board& out);

// Stored forms: "w1,w2,..." and "(r,c,X)(r,c,Y)|...|".
std::string wordListText(const std::vector<std::string>& words);
std::string arrangementText(const Board& board);
// The board drawn as text, one line per row, '.' for a blank cell.
std::string boardPicture(const Board& board);

}  // namespace content
