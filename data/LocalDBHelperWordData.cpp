// One childlevel's puzzle (WordData), its colours, the word meanings, and the grammars of the stored texts.
#include <algorithm>

#include "data/LocalDBHelper.h"
#include "data/StoredNumber.h"
#include "engine/base/Log.h"

namespace {
// Calls onPiece for every piece of the text that is followed by the separator, in order (empty ones too);
// text after the last separator is not a piece.
template <class F>
void forEachTerminated(const std::string& text, char separator, F&& onPiece) {
    // With a comma as separator, "a,,b,c" yields "a", an empty piece and "b"; the "c" is dropped
    // because no comma follows it.
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        onPiece(text.substr(start, end - start));
        // When the separator was the last character, start now equals the text's length, the next
        // find returns npos and the loop ends without an extra empty piece.
        start = end + 1;
    }
}

// An n by n square of empty cells, n being the larger board side.
void fillSquare(std::map<int32_t, std::map<int32_t, std::string>>& grid, int32_t rows, int32_t columns) {
    // A board of 3 rows by 5 columns gets 5 by 5 cells, so the grid covers more than the board
    // itself. IsArrangementOnBoard checks against the real rows and columns instead.
    int32_t n = std::max(rows, columns);
    // Indexing creates the cells that are missing and clear() empties those left from earlier use,
    // so a reused map also ends up blank within the square.
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c) grid[r][c].clear();
}

// Marks key(piece) true for every comma-terminated piece that is not empty; true when one was marked.
template <class Map, class Key>
bool markPieces(const std::string& text, Map& marks, Key key) {
    // The key function lets one loop serve both ParseRevealedWords, which marks numbers, and
    // ParseRevealedBonusWords, which marks the words themselves.
    bool set = false;
    forEachTerminated(text, ',', [&](const std::string& piece) {
        if (piece.empty()) return;
        marks[key(piece)] = true;
        set = true;
    });
    return set;
}

// The cast keeps the low eight bits, so colour parts are expected to be 0 to 255; a stored 300
// would come out as 44.
uint8_t component(const std::string& piece) { return static_cast<uint8_t>(ReadStoredNumber(piece)); }
}  // namespace

// Loads the WordData row, then derives the word list, meanings, grids and colours from it. The
// connection is opened here so that the meaning lookups can share it with the outer query. If it
// can't be had, data is left as the caller passed it.
bool LocalDBHelper::GetGameData(int childlevelId, _GameData& data) {
    sqlite3* connection = nullptr;
    if (!GetDBConnection(connection)) return false;
    // Clears what an earlier puzzle left behind, since the parsers below add to vectors and maps.
    data.reset();
    // Carries the size verdict out of the callback. It stays true when no row arrives, so a
    // childlevel without a row is not reported as a bad board.
    bool sized = true;
    bool read = Read(connection,
                "SELECT Word,ListOfWords,ListOfBonusWords,LetterArrangement,NumOfRows,NumOfColumns,NumOfWords,"
                "HintUsed,RevealedLetterArrangement,RevealedWords,Completed,RevealedBonusWords FROM WordData "
                "WHERE Childlevelid=?",
                {childlevelId},
                [&](const DBRow& row) {
                    data.id = childlevelId;
                    data.word = row.text(0);
                    data.listOfWords = row.text(1);
                    data.listOfBonusWords = row.text(2);
                    data.letterArrangement = row.text(3);
                    data.numOfRows = row.integer(4);
                    data.numOfColumns = row.integer(5);
                    // The size has to be checked before any parsing, because fillSquare creates a
                    // cell for each position of the square. This return leaves just the callback;
                    // RefuseBoard then discards the fields already filled.
                    if (!(sized = IsBoardSizeAllowed(data.numOfRows, data.numOfColumns))) return;
                    data.numOfWords = row.integer(6);
                    data.hintUsed = row.integer(7);
                    data.revealedLetterArrangement = row.text(8);
                    data.revealedWords = row.text(9);
                    data.completed = row.integer(10);
                    data.revealedBonusWords = row.text(11);
                    // A puzzle whose Completed is not 0 keeps its raw progress texts, but they are
                    // not turned into grids and marks.
                    ParsePuzzleTexts(connection, data, data.completed == 0);
                    // The colours live in the Childlevel table and need their own query. Its
                    // result is not consulted, so a puzzle can load without them.
                    GetBoardAndLineColor(childlevelId, data);
                })
                    .completed();
    return sized ? read : RefuseBoard(data, "childlevel", childlevelId);
}

// Always returns false, so a loader can return this call directly.
bool LocalDBHelper::RefuseBoard(_GameData& data, const char* kind, int id) {
    // The message has to come before the reset, which would wipe the row and column numbers it
    // prints.
    engine::log("error: %s %d has a board of %d by %d cells, outside 1 to %d!\n", kind, id, data.numOfRows,
                data.numOfColumns, kLargestBoardSide);
    data.reset();
    return false;
}

// The word list is split first because the meaning lookup walks data.words. Both grids take their
// size from numOfRows and numOfColumns, so those must be set and checked before this call.
void LocalDBHelper::ParsePuzzleTexts(sqlite3* connection, _GameData& data, bool withProgress) {
    ParseGameWordsToVector(data.listOfWords, data.words);
    GetMeaningForWords(connection, data.words, data);
    ParseLetterArrangementMap(data);
    if (withProgress) {
        // Empty texts are skipped, so without revealed letters revealedGrid is not even filled
        // with blank cells.
        if (!data.revealedLetterArrangement.empty()) ParseRevealedLetterArrangementMap(data);
        if (!data.revealedWords.empty()) ParseRevealedWords(data);
        if (!data.revealedBonusWords.empty()) ParseRevealedBonusWords(data);
    }
}

// Works out the shortest word length and looks up a meaning for each word that isn't empty, over
// the caller's connection. An empty list returns before shortestWordLength is touched.
bool LocalDBHelper::GetMeaningForWords(sqlite3* connection, const std::vector<std::string>& words, _GameData& data) {
    if (words.empty()) return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        int32_t length = static_cast<int32_t>(words[i].size());
        // The first word seeds the minimum, so an old value in data has no influence. Lengths are
        // counted in bytes, not in letters.
        data.shortestWordLength = i == 0 ? length : std::min(data.shortestWordLength, length);
    }
    bool any = false;
    for (const std::string& word : words) {
        if (word.empty()) continue;
        // The read stands before "|| any" so that it runs for each word; the other way round, the
        // lookups would stop after the first success.
        any = Read(connection, "SELECT Id,Meaning FROM WordMeaning WHERE Word=?", {word},
                   [&](const DBRow& row) {
                       std::string meaning = row.text(1);
                       // Ids are keyed by the meaning text, so the way from a word to its id goes
                       // through wordMeanings first. Two words with the same meaning text share
                       // one entry, and the later id stays.
                       data.meaningIds[meaning] = row.integer(0);
                       data.wordMeanings[word] = meaning;
                       data.wordsInBook[word] = false;
                   })
                  .completed() ||
              any;
    }
    return any;
}

// An empty colour text leaves the matching field as it was, because ParseColorFromString returns
// before assigning.
bool LocalDBHelper::GetBoardAndLineColor(int childlevelId, _GameData& data) {
    return Read("SELECT BoardColor,LineColor,TileTextColor FROM Childlevel WHERE Childlevelid=?", {childlevelId},
                [&](const DBRow& row) {
                    ParseColorFromString(row.text(0), data.boardColor);
                    ParseColorFromString(row.text(1), data.lineColor);
                    ParseColorFromString(row.text(2), data.tileTextColor);
                })
        .completed();
}

bool LocalDBHelper::GetWordMeaningFromId(const std::string& id, std::string& word, std::string& meaning) {
    return ReadTexts("SELECT Word,Meaning FROM WordMeaning WHERE Id=?", {id}, {&word, &meaning});
}

// The output is written only in the row callback, so an unknown word leaves the caller's text
// unchanged.
bool LocalDBHelper::GetWordMeaningFromWord(const std::string& word, std::string& meaning) {
    return Read("SELECT Id,Meaning FROM WordMeaning WHERE Word=?", {word},
                [&](const DBRow& row) { meaning = row.text(1); })
        .found();
}

// Unlike forEachTerminated, this accepts a last word without a comma: "CAT,DOG" and "CAT,DOG,"
// both give two words. Words are appended, so the caller must pass an empty vector to get just
// this list.
bool LocalDBHelper::ParseGameWordsToVector(const std::string& text, std::vector<std::string>& words) {
    if (text.empty()) return false;
    std::size_t start = 0;
    // Stops when a trailing comma has put start at the end, which keeps an empty last word out.
    // Empty words between two commas are kept.
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            words.push_back(text.substr(start));
            break;
        }
        words.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return true;
}

namespace {
// One "(row,column,letter)" group of an arrangement, with both positions counted from 0.
struct ArrangedCell {
    int32_t row, column;
    std::string letter;
};

// Calls onEntry with the cells of every entry of a letter arrangement, in order (groups that lack a part are
// passed over).
template <class F>
void forEachArrangedEntry(const std::string& arrangement, F&& onEntry) {
    // Each entry spells one word and must end with a bar: "(0,0,C)(0,1,A)(0,2,T)|" arrives as
    // three cells. An entry without usable groups still reaches onEntry, with an empty list.
    forEachTerminated(arrangement, '|', [&](const std::string& entry) {
        std::vector<ArrangedCell> cells;
        std::size_t from = 0;
        for (;;) {
            std::size_t open = entry.find('(', from);
            if (open == std::string::npos) break;
            std::size_t close = entry.find(')', open);
            if (close == std::string::npos) break;
            // Moves on before the checks below, because their continue would otherwise find the
            // same bracket again and never end.
            from = close;
            std::string group = entry.substr(open + 1, close - open - 1);
            std::size_t first = group.find(',');
            // When the first comma is missing, npos is passed along; adding 1 to it would wrap to
            // 0 and restart the search.
            std::size_t second = first == std::string::npos ? first : group.find(',', first + 1);
            if (second == std::string::npos) continue;
            std::string rowText = group.substr(0, first);
            std::string columnText = group.substr(first + 1, second - first - 1);
            // Takes everything after the second comma, so a letter of several bytes stays whole.
            std::string letter = group.substr(second + 1);
            if (rowText.empty() || columnText.empty() || letter.empty()) continue;
            cells.push_back({ReadStoredNumber(rowText), ReadStoredNumber(columnText), letter});
        }
        onEntry(cells);
    });
}
}  // namespace

// Builds letterGrid and, for each entry, the word its letters spell with the cells it covers.
// Where words cross, the later entry writes the shared cell again.
bool LocalDBHelper::ParseLetterArrangementMap(_GameData& data) {
    fillSquare(data.letterGrid, data.numOfRows, data.numOfColumns);
    bool placed = false;
    forEachArrangedEntry(data.letterArrangement, [&](const std::vector<ArrangedCell>& cells) {
        std::string word;
        std::vector<engine::Vec2> points;
        for (const ArrangedCell& cell : cells) {
            data.letterGrid[cell.row][cell.column] = cell.letter;
            word += cell.letter;
            // The row goes into x and the column into y, the same order ParseWordLocations uses.
            points.emplace_back(static_cast<float>(cell.row), static_cast<float>(cell.column));
            placed = true;
        }
        data.wordCells[word] = points;
    });
    return placed;
}

// Tests against the real board: with 3 rows and 5 columns, "(3,0,A)|" is refused although
// fillSquare would create that cell. An arrangement with no usable cell is refused too, since
// placed stays false.
bool LocalDBHelper::IsArrangementOnBoard(const std::string& arrangement, int32_t rows, int32_t columns) {
    bool placed = false, inside = true;
    forEachArrangedEntry(arrangement, [&](const std::vector<ArrangedCell>& cells) {
        for (const ArrangedCell& cell : cells) {
            placed = true;
            inside = inside && cell.row >= 0 && cell.row < rows && cell.column >= 0 && cell.column < columns;
        }
    });
    return placed && inside;
}

// Here an entry holds a single cell, as in "(0,1,A)|(2,3,B)|", so just the first bracket of each
// entry is read. Cells not named stay blank.
bool LocalDBHelper::ParseRevealedLetterArrangementMap(_GameData& data) {
    fillSquare(data.revealedGrid, data.numOfRows, data.numOfColumns);
    bool set = false;
    forEachTerminated(data.revealedLetterArrangement, '|', [&](const std::string& entry) {
        std::size_t open = entry.find('(');
        if (open == std::string::npos) return;
        std::size_t close = entry.find(')', open);
        // Without a closing bracket the group runs to the end of the entry.
        std::string group = entry.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        // Exactly two comma-terminated numbers, then the letter.
        if (std::count(group.begin(), group.end(), ',') != 2) return;
        std::size_t first = group.find(','), second = group.find(',', first + 1);
        std::string rowText = group.substr(0, first);
        std::string columnText = group.substr(first + 1, second - first - 1);
        std::string letter = group.substr(second + 1);
        if (rowText.empty() || columnText.empty() || letter.empty()) return;
        data.revealedGrid[ReadStoredNumber(rowText)][ReadStoredNumber(columnText)] = letter;
        set = true;
    });
    return set;
}

// "0,2," marks indices 0 and 2. The last number needs its comma as well, or it is passed over.
bool LocalDBHelper::ParseRevealedWords(_GameData& data) {
    return markPieces(data.revealedWords, data.revealedWordIndices,
                      [](const std::string& piece) { return ReadStoredNumber(piece); });
}

bool LocalDBHelper::ParseRevealedBonusWords(_GameData& data) {
    return markPieces(data.revealedBonusWords, data.foundBonusWords, [](const std::string& piece) { return piece; });
}

// Takes the first three filled pieces, so "10,20,30," gives 10, 20, 30. A part that is missing or
// lacks its comma becomes 0, and an empty text leaves the colour unchanged.
bool LocalDBHelper::ParseColorFromString(const std::string& text, engine::Color3B& colour) {
    if (text.empty()) return false;
    uint8_t parts[3] = {0, 0, 0};
    std::size_t next = 0;
    forEachTerminated(text, ',', [&](const std::string& piece) {
        // An empty piece does not use up a slot, and the test on next keeps a longer list from
        // writing past the array.
        if (!piece.empty() && next < 3) parts[next++] = component(piece);
    });
    colour = engine::Color3B(parts[0], parts[1], parts[2]);
    return true;
}

// This overload always yields a colour: parts not read keep the defaults 255, 255, 0. It stops at
// the first empty or unterminated part, so "10,,30," gives 10, 255, 0.
engine::Color3B LocalDBHelper::ParseColorFromString(const std::string& text) {
    uint8_t parts[3] = {255, 255, 0};
    std::size_t start = 0;
    for (uint8_t& part : parts) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos || comma == start) break;
        part = component(text.substr(start, comma - start));
        start = comma + 1;
    }
    return engine::Color3B(parts[0], parts[1], parts[2]);
}

// Parses all three colours, but the result speaks for the tile text colour alone.
bool LocalDBHelper::ParseBoardAndLineColor(_GameData& data, const std::string& board, const std::string& line,
                                           const std::string& tileText) {
    ParseColorFromString(board, data.boardColor);
    ParseColorFromString(line, data.lineColor);
    return ParseColorFromString(tileText, data.tileTextColor);
}

// Reads "(row,column)" groups without letters or bars: "(0,1)(2,3)" gives two points. Reading ends
// at a bracket that is never closed, and the points found so far are returned.
std::vector<engine::Vec2> LocalDBHelper::ParseWordLocations(const std::string& text) {
    std::vector<engine::Vec2> points;
    std::size_t from = 0;
    for (;;) {
        std::size_t open = text.find('(', from);
        if (open == std::string::npos) break;
        std::size_t close = text.find(')', open);
        if (close == std::string::npos) break;
        from = close + 1;
        std::string group = text.substr(open + 1, close - open - 1);
        std::size_t comma = group.find(',');
        // Passes over a group whose first or second number is missing; from has already moved past
        // it.
        if (comma == std::string::npos || comma == 0 || comma + 1 == group.size()) continue;
        points.emplace_back(static_cast<float>(ReadStoredNumber(group.substr(0, comma))),
                            static_cast<float>(ReadStoredNumber(group.substr(comma + 1))));
    }
    return points;
}
