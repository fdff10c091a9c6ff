// The grammars of the stored puzzle texts, read by the parsers and written back the way the game's writers do.
#include <gtest/gtest.h>

#include <climits>

#include "data/LocalDBHelper.h"
#include "data/StoredNumber.h"

namespace {

using engine::Color3B;
using engine::Vec2;

// Leading white space is skipped, one sign may follow, and digits are read up to the first other
// character: "12ab34" gives 12. In "- 5" the sign is not followed by a digit, so the result is 0.
// Values beyond 32 bits stop at the nearest limit instead of wrapping round.
TEST(StoredNumber, ReadsLikeAtoiAndSaturates) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},         {"  \t7x", 7},      {"-12,", -12},           {"+3", 3},
        {"", 0},            {"abc", 0},         {"- 5", 0},              {"12ab34", 12},
        {"2147483647", INT32_MAX},              {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},             {"-99999999999999999999", INT32_MIN},
        {"99999999999999999999999", INT32_MAX}, {"\n\v\f\r9", 9},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadStoredNumber(c.text), c.value) << '"' << c.text << '"';
}

// Both bounds belong to the range: with 0 to 10, "0" and "10" pass while "-1" and "11" fail. Text
// without digits counts as 0 and so passes here, which means that true does not prove a number was
// present.
TEST(StoredNumber, InRangeOnlyWhenTheDigitsFitAndTheValueLiesBetweenTheBounds) {
    struct Case {
        const char* text;
        bool inRange;
        int32_t value;
    } cases[] = {
        {"0", true, 0},           {" 7x", true, 7},        {"abc", true, 0},          {"10", true, 10},
        {"11", false, 0},         {"-1", false, 0},        {"2147483648", false, 0},  {"-2147483649", false, 0},
        {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        // The -5 lies outside the range, so finding it again shows that a refused text leaves the
        // caller's variable untouched.
        int32_t value = -5;
        EXPECT_EQ(ReadStoredNumberInRange(c.text, 0, 10, value), c.inRange) << '"' << c.text << '"';
        EXPECT_EQ(value, c.inRange ? c.value : -5) << '"' << c.text << '"';
    }
    // With bounds at the limits of the type, the limits themselves must pass and not be mistaken
    // for values that were cut down to them.
    int32_t value = 0;
    EXPECT_TRUE(ReadStoredNumberInRange("2147483647", 0, INT32_MAX, value));
    EXPECT_EQ(value, INT32_MAX);
    EXPECT_TRUE(ReadStoredNumberInRange("-2147483648", INT32_MIN, 0, value));
    EXPECT_EQ(value, INT32_MIN);
}

// A comma at the end adds no empty word, but one at the start or a doubled one does: "CAT,,ACT"
// gives three pieces. The last word needs no comma after it, unlike in the saved progress texts
// further down.
TEST(WordList, PiecesBetweenCommas) {
    struct Case {
        const char* text;
        bool result;
        std::vector<std::string> words;
    } cases[] = {
        {"CAT,ACT", true, {"CAT", "ACT"}},
        {"CAT,ACT,", true, {"CAT", "ACT"}},
        {",CAT", true, {"", "CAT"}},
        {"CAT,,ACT", true, {"CAT", "", "ACT"}},
        {"CAT", true, {"CAT"}},
        {"", false, {}},
        {"ÉTÉ,TÉ", true, {"ÉTÉ", "TÉ"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        EXPECT_EQ(LocalDBHelper::ParseGameWordsToVector(c.text, words), c.result) << c.text;
        EXPECT_EQ(words, c.words) << c.text;
    }
}

// The parser does not clear the vector, so a caller who wants only the new words must pass an
// empty one.
TEST(WordList, AppendsToWhatIsThere) {
    std::vector<std::string> words{"OLD"};
    LocalDBHelper::ParseGameWordsToVector("NEW", words);
    EXPECT_EQ(words, (std::vector<std::string>{"OLD", "NEW"}));
    EXPECT_FALSE(LocalDBHelper::ParseGameWordsToVector("", words));
    EXPECT_EQ(words.size(), 2u);
}

// Fills only the size and the arrangement text; the other fields keep the defaults of a new
// record.
_GameData board(int rows, int columns, const std::string& arrangement) {
    _GameData data;
    data.numOfRows = rows;
    data.numOfColumns = columns;
    data.letterArrangement = arrangement;
    return data;
}

TEST(LetterArrangement, PlacesEveryWordAndItsCells) {
    // Each group is row, column and letter, and each entry ends with a bar. CAT runs along row 0,
    // and ACT runs down column 1 from the A at (0,1), so the two words share that cell. The word
    // used as key is spelled from the letters in group order.
    _GameData data = board(3, 3, "(0,0,C)(0,1,A)(0,2,T)|(0,1,A)(1,1,C)(2,1,T)|");
    ASSERT_TRUE(LocalDBHelper::ParseLetterArrangementMap(data));
    EXPECT_EQ(data.letterGrid[0][0], "C");
    EXPECT_EQ(data.letterGrid[1][1], "C");
    // No group names this cell, so it holds an empty text.
    EXPECT_EQ(data.letterGrid[2][2], "");
    EXPECT_EQ(data.wordCells["CAT"], (std::vector<Vec2>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(data.wordCells["ACT"], (std::vector<Vec2>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(data.wordCells.size(), 2u);
}

// A malformed group costs only its own letter, and the rest of the entry still forms a word:
// "(0,,C)(0,1,A)(0,2,T)|" is stored as "AT". The words are map keys, so a second entry with the
// same spelling replaces the cells of the first. An entry with no usable group leaves an empty
// word behind and returns false, so a false result does not mean that wordCells is empty.
TEST(LetterArrangement, EdgesOfTheGrammar) {
    struct Case {
        const char* name;
        int rows, columns;
        const char* text;
        bool result;
        std::map<std::string, std::vector<Vec2>> cells;
    } cases[] = {
        {"entry without its bar is not read", 1, 3, "(0,0,C)(0,1,A)(0,2,T)", false, {}},
        {"group with an empty column is skipped", 1, 3, "(0,,C)(0,1,A)(0,2,T)|", true, {{"AT", {{0, 1}, {0, 2}}}}},
        {"group with an empty letter is skipped", 1, 3, "(0,0,C)(0,1,)(0,2,T)|", true, {{"CT", {{0, 0}, {0, 2}}}}},
        {"group with one comma is skipped", 1, 3, "(0,C)(0,1,A)|", true, {{"A", {{0, 1}}}}},
        {"entry without a valid group stores an empty word", 1, 3, "(0,C)|", false, {{"", {}}}},
        {"later entry of the same word wins", 2, 2, "(0,0,A)(0,1,T)|(1,0,A)(1,1,T)|", true, {{"AT", {{1, 0}, {1, 1}}}}},
        {"characters between groups are ignored", 1, 2, "x(0,0,A)--(0,1,T) |", true, {{"AT", {{0, 0}, {0, 1}}}}},
        {"group without closing bracket ends the entry", 1, 2, "(0,0,A)(0,1,T|", true, {{"A", {{0, 0}}}}},
        {"two-byte letter", 3, 3, "(1,2,É)|", true, {{"É", {{1, 2}}}}},
        {"text after the last bar is ignored", 1, 2, "(0,0,A)|(0,1,T)", true, {{"A", {{0, 0}}}}},
    };
    for (const Case& c : cases) {
        _GameData data = board(c.rows, c.columns, c.text);
        EXPECT_EQ(LocalDBHelper::ParseLetterArrangementMap(data), c.result) << c.name;
        EXPECT_EQ(data.wordCells, c.cells) << c.name;
    }
}

// The grid is filled as a square of the larger side, here 5 by 5 for a board of 5 by 3, and
// leftover letters are cleared.
TEST(LetterArrangement, SquareOfTheLargerSideAndCellsOutsideIt) {
    _GameData data = board(5, 3, "(0,0,A)(0,1,T)|(7,9,X)|");
    data.letterGrid[1][1] = "stale";
    LocalDBHelper::ParseLetterArrangementMap(data);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(data.letterGrid[r].size(), 5u) << r;
    EXPECT_EQ(data.letterGrid[1][1], "");
    EXPECT_EQ(data.letterGrid[4][4], "");
    // The parser does not hold letters to the board: (7,9) adds a row 7 of its own, and the five
    // rows of the square plus this one make six.
    EXPECT_EQ(data.letterGrid[7][9], "X");
    EXPECT_EQ(data.letterGrid.size(), 6u);
}

// Answers what the parser above leaves open, namely whether the letters stay within the board. On
// three columns the valid indices are 0 to 2. One stray letter in any entry fails the whole text,
// even if the other entries fit, and a text that places no letter fails as well.
TEST(LetterArrangement, OnItsBoardOnlyWhenItPlacesLettersAndEveryOneLiesOnIt) {
    struct Case {
        const char* text;
        int rows, columns;
        bool onBoard;
    } cases[] = {
        {"(0,0,C)(0,1,A)(0,2,T)|(0,1,A)(1,1,C)(2,1,T)|", 3, 3, true},
        {"(0,0,C)(0,1,A)(0,2,T)|(5,0,A)|", 3, 3, false},
        {"(0,1,C)(0,2,A)(0,3,T)|", 3, 3, false},  // the column count is one past the last column
        {"(0,0,C)(1,0,A)(2,0,T)|", 2, 3, false},  // rows and columns are not interchangeable
        {"(0,0,C)(0,1,A)(0,2,T)|", 2, 3, true},
        {"(-1,0,C)|", 3, 3, false},
        {"(0,0,C)(0,1,A)", 3, 3, false},          // no entry ends with "|": nothing is placed
        {"(x,0,C)|", 1, 1, true},                 // read the way the board reads it: row 0
        {"", 3, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalDBHelper::IsArrangementOnBoard(c.text, c.rows, c.columns), c.onBoard) << c.text;
}

// Here an entry holds a single cell, not a word. The group must have exactly three filled parts,
// so "(1,2,3,X)|" is dropped while the entry after it is still read. The result is true as soon as
// one cell was read.
TEST(RevealedCells, OneGroupPerBarTerminatedEntry) {
    struct Case {
        const char* text;
        bool result;
        std::map<std::pair<int, int>, std::string> cells;
    } cases[] = {
        {"(0,0,C)|(0,1,A)|", true, {{{0, 0}, "C"}, {{0, 1}, "A"}}},
        {"(3,A)|", false, {}},
        {"(0,0,C)", false, {}},
        {"0,0,C|", false, {}},
        {"(,0,C)|(1,,A)|(1,1,)|", false, {}},
        {"(1,2,3,X)|(2,2,Y)|", true, {{{2, 2}, "Y"}}},
        {"(2,1,É)|", true, {{{2, 1}, "É"}}},
        {"junk(1,1,Q)tail|", true, {{{1, 1}, "Q"}}},
    };
    for (const Case& c : cases) {
        _GameData data;
        data.numOfRows = 3;
        data.numOfColumns = 3;
        data.revealedLetterArrangement = c.text;
        EXPECT_EQ(LocalDBHelper::ParseRevealedLetterArrangementMap(data), c.result) << c.text;
        // The grid also holds empty texts for cells that are not revealed, so only the filled ones
        // are gathered for the comparison.
        std::map<std::pair<int, int>, std::string> set;
        for (auto& row : data.revealedGrid)
            for (auto& cell : row.second)
                if (!cell.second.empty()) set[{row.first, cell.first}] = cell.second;
        EXPECT_EQ(set, c.cells) << c.text;
        // The rows are laid out at full width even when the text yields nothing and the parser
        // returns false.
        EXPECT_EQ(data.revealedGrid[2].size(), 3u) << c.text;
    }
}

// An index counts only once its comma is there: "0,2" yields 0 alone, and "7" yields nothing and
// returns false. Empty pieces are skipped, but a piece without digits reads as 0, so "x," marks
// word 0.
TEST(RevealedWords, CommaTerminatedIndices) {
    struct Case {
        const char* text;
        bool result;
        std::map<int32_t, bool> indices;
    } cases[] = {
        {"0,2,5,", true, {{0, true}, {2, true}, {5, true}}},
        {"0,2", true, {{0, true}}},
        {",,3,", true, {{3, true}}},
        {"x,", true, {{0, true}}},
        {"7", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        _GameData data;
        data.revealedWords = c.text;
        EXPECT_EQ(LocalDBHelper::ParseRevealedWords(data), c.result) << c.text;
        EXPECT_EQ(data.revealedWordIndices, c.indices) << c.text;
    }
}

// The closing comma is required here too, so "TAC,AT" loses AT. Code that writes this text must
// therefore end each word with a comma, the last one included.
TEST(RevealedBonusWords, CommaTerminatedWords) {
    struct Case {
        const char* text;
        bool result;
        std::map<std::string, bool> words;
    } cases[] = {
        {"TAC,AT,", true, {{"TAC", true}, {"AT", true}}},
        {"TAC,AT", true, {{"TAC", true}}},
        {",,TA,", true, {{"TA", true}}},
        {"TAC", false, {}},
    };
    for (const Case& c : cases) {
        _GameData data;
        data.revealedBonusWords = c.text;
        EXPECT_EQ(LocalDBHelper::ParseRevealedBonusWords(data), c.result) << c.text;
        EXPECT_EQ(data.foundBonusWords, c.words) << c.text;
    }
}

// The texts the board and the letter circle write read back to what they wrote.
TEST(SavedProgress, WrittenFormsReadBack) {
    _GameData data;
    data.numOfRows = 2;
    data.numOfColumns = 3;
    data.revealedLetterArrangement = "(0,0,C)|(0,2,T)|(1,1,É)|";
    data.revealedWords = "0,2,";
    data.revealedBonusWords = "TAC,AT,";
    ASSERT_TRUE(LocalDBHelper::ParseRevealedLetterArrangementMap(data));
    ASSERT_TRUE(LocalDBHelper::ParseRevealedWords(data));
    ASSERT_TRUE(LocalDBHelper::ParseRevealedBonusWords(data));

    // Rebuilds the three texts from the parsed maps with the terminators the parsers insist on: a
    // bar after each cell and a comma after each index or word.
    std::string cells, indices, bonus;
    // The maps run in ascending order of row and column, so the cells match the input only because
    // it was given in that order. Empty cells are left out, as a group without a letter would not
    // be read back.
    for (auto& row : data.revealedGrid)
        for (auto& cell : row.second)
            if (!cell.second.empty())
                cells += "(" + std::to_string(row.first) + "," + std::to_string(cell.first) + "," + cell.second + ")|";
    for (auto& index : data.revealedWordIndices) indices += std::to_string(index.first) + ",";
    for (auto& word : data.foundBonusWords) bonus += word.first + ",";
    EXPECT_EQ(cells, data.revealedLetterArrangement);
    EXPECT_EQ(indices, data.revealedWords);
    EXPECT_EQ(bonus, "AT,TAC,");  // the map keeps byte order
}

// Components are cut down to one byte, not limited to 255: 300 becomes 300 - 256 = 44 and -1
// becomes 255. Empty pieces are skipped without using up a place, so ",,5," sets red to 5. A last
// number without its comma is not read, and a fourth number is ignored.
TEST(BoardColour, CommaTerminatedComponents) {
    struct Case {
        const char* text;
        bool result;
        Color3B colour;
    } cases[] = {
        {"0,0,255,", true, {0, 0, 255}},
        {"10,20,30", true, {10, 20, 0}},
        {"300,0,0,", true, {44, 0, 0}},
        {"-1,256,7,", true, {255, 0, 7}},
        {",,5,", true, {5, 0, 0}},
        {"1,2,3,4,", true, {1, 2, 3}},
        {"abc", true, {0, 0, 0}},
        {"", false, {9, 9, 9}},
    };
    for (const Case& c : cases) {
        // Starting from nines shows two things: an empty text leaves the colour alone, while any
        // other text first sets it to black, so that "10,20,30" ends with blue at 0 and not at 9.
        Color3B colour(9, 9, 9);
        EXPECT_EQ(LocalDBHelper::ParseColorFromString(c.text, colour), c.result) << c.text;
        EXPECT_EQ(colour, c.colour) << c.text;
    }
}

// This overload returns the colour and starts from 255, 255, 0. Reading stops at the first piece
// that is empty or lacks its comma, and the remaining components keep those defaults: "10,,30,"
// gives 10, 255, 0. The overload above would skip the gap and use 30 as green.
TEST(LevelTreeColour, StopsAtTheFirstMissingOrEmptyPiece) {
    struct Case {
        const char* text;
        Color3B colour;
    } cases[] = {
        {"", {255, 255, 0}},          {"abc", {255, 255, 0}},      {"10,20,30", {10, 20, 0}},
        {"10,", {10, 255, 0}},        {"10,20,30,", {10, 20, 30}}, {",20,30,", {255, 255, 0}},
        {"10,,30,", {10, 255, 0}},    {"300,-1,2,", {44, 255, 2}}, {"192,57,43,", {192, 57, 43}},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalDBHelper::ParseColorFromString(std::string(c.text)), c.colour) << c.text;
}

TEST(BoardColour, ThreeTextsEachOnlyWhereTheyParse) {
    _GameData data;
    // The board colour is stored although the call returns false, so the result must not be read
    // as "nothing changed". The two empty texts leave the record's default line and tile text
    // colours in place.
    EXPECT_FALSE(LocalDBHelper::ParseBoardAndLineColor(data, "1,2,3,", "", ""));
    EXPECT_EQ(data.boardColor, Color3B(1, 2, 3));
    EXPECT_EQ(data.lineColor, Color3B(0, 255, 0));
    EXPECT_EQ(data.tileTextColor, Color3B(255, 255, 255));
    EXPECT_TRUE(LocalDBHelper::ParseBoardAndLineColor(data, "", "", "4,5,6,"));
    EXPECT_EQ(data.tileTextColor, Color3B(4, 5, 6));
}

// A group counts only with both numbers and its closing bracket. In the last text "(1,)" and
// "(,2)" lack a number, the x is passed over and "(7" never closes, which leaves (5,6) alone.
TEST(WordLocations, GroupsOfTwoNumbers) {
    EXPECT_EQ(LocalDBHelper::ParseWordLocations(""), std::vector<Vec2>{});
    EXPECT_EQ(LocalDBHelper::ParseWordLocations("(1,2)(3,4)"), (std::vector<Vec2>{{1, 2}, {3, 4}}));
    EXPECT_EQ(LocalDBHelper::ParseWordLocations("(1,)(,2)(5,6)x(7"), (std::vector<Vec2>{{5, 6}}));
}

TEST(GameRecord, NewEqualsResetAndCopiesAreDeep) {
    _GameData fresh;
    EXPECT_EQ(fresh.boardColor, Color3B(0, 0, 0));
    EXPECT_EQ(fresh.lineColor, Color3B(0, 255, 0));
    EXPECT_EQ(fresh.tileTextColor, Color3B(255, 255, 255));

    // Changes fields of several kinds, a text, numbers, containers and a colour, so that the
    // comparison with a new record would show one that reset() forgets.
    _GameData used;
    used.puzzleIdText = "3";
    used.id = 9;
    used.alreadyPlayed = true;
    used.words = {"CAT"};
    used.wordCells["CAT"] = {{0, 0}};
    used.boardColor = Color3B(1, 1, 1);
    used.reset();
    EXPECT_EQ(used, fresh);

    // A word added to the copy must not appear in the original, so the two records may not share
    // their map.
    _GameData original;
    original.foundBonusWords["AT"] = true;
    _GameData copy;
    copy = original;
    copy.foundBonusWords["TA"] = true;
    EXPECT_EQ(original.foundBonusWords.size(), 1u);
    // Assigning through the reference assigns the record to itself, which must not empty its
    // containers: both words have to be there afterwards.
    const _GameData& alias = copy;
    copy = alias;
    EXPECT_EQ(copy.foundBonusWords.size(), 2u);
}

}  // namespace
