// The board's layout from the puzzle's rows, columns and letter arrangement, in every layout class: the three
// pictures of each side and row count, the start point, the spacing and the middle gap, the vertical offset of the
// small sides, the letter and blank cells, and the revealed tile's make-up.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/SpriteFrame.h"
#include "tests/core/LayoutCheck.h"
#include "tests/play/BoardTestSupport.h"

namespace {

using boardtest::makePuzzle;

// Lays out a board for each row of a table and compares it with positions, pictures and counts
// written out as numbers, so a change in the layout arithmetic shows up as a difference. A case
// picks the window through the fixture's constructor, edgePuzzle() builds a puzzle of the right
// shape, and the test loads it and walks the whole square of cells, first for state and picture,
// then for the tiles' boxes in the world. A second, smaller table checks the margins, which come
// from the window rather than from the puzzle.
struct Cell {
    int row, column;
    engine::Vec2 centre;
};

// One board and its expected layout. The side is the length of the square of cells, while rows and
// columns are the puzzle's own extent and can be smaller: side 5 with 5 rows and 3 columns leaves
// two columns without letters.
struct LayoutCase {
    const char* layout;
    int side, rows, columns;
    engine::Color3B boardColor;
    // Only a board colour of exactly {0, 0, 0} goes with "black" in the table; {0, 0, 1} already
    // expects "white".
    const char* hiddenVariant;  // "black" or "white"
    engine::Size board;         // the board's area
    // The side alone or the side and the row count: 8 columns by 5 rows use "8", 8 by 6 use "8_6".
    const char* pictures;       // the pictures' size suffix
    engine::Vec2 origin;        // centre of cell (0, 0)
    // Together with the origin these two fix both pitch and gap. For SSD side 7, columns 3 to 6
    // span 896.5 - 533.5 = 363, a pitch of 121; columns 0 to 3 span 418, which is 3 * 121 plus a
    // gap of 55. Rows go down by the same pitch: 1019.28 - 656.28 = 363.
    Cell first, last;           // the column after the gap (or column 1) and the last letter cell
    // The two words share the corner cell, so letters are rows + columns - 1 and blanks are the
    // rest of the square: 4 rows by 7 columns give 10 and 49 - 10 = 39.
    int letterCells, blankCells;
};

// GoogleTest finds this by argument lookup and prints it for a failing case in place of the
// struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.layout << " side " << c.side << " " << c.rows << "x" << c.columns;
}

// Across row 0 and down the last column: the last column lies after the gap of the sides that have one.
_GameData edgePuzzle(int rows, int columns, engine::Color3B board) {
    // The word list and the cell list are built side by side, because the puzzle needs both to
    // agree. For 4 rows and 7 columns the words are ABCDEFG and GYXW, with cells (0,0,A) to
    // (0,6,G) and (0,6,G) to (3,6,W).
    std::string across, down, cellsAcross, cellsDown;
    for (int c = 0; c < columns; ++c) {
        const char letter = static_cast<char>('A' + c);
        across += letter;
        cellsAcross += "(0," + std::to_string(c) + "," + letter + ")";
    }
    for (int r = 0; r < rows; ++r) {
        // Row 0 repeats the last letter of the across word, as both words cross there. The others
        // count down from Y, and with at most 12 rows and columns they stay clear of A to L.
        const char letter = r == 0 ? across.back() : static_cast<char>('Z' - r);
        down += letter;
        cellsDown += "(" + std::to_string(r) + "," + std::to_string(columns - 1) + "," + letter + ")";
    }
    return makePuzzle(3, rows, columns, across + "," + down, cellsAcross + "|" + cellsDown + "|", board);
}

// Sides 3 and 5 have no gap; on 7 and 8 it lies before column 3, on 10 before column 4 and on 12
// before column 5.
const LayoutCase kCases[] = {
    {"HD", 3, 2, 3, {0, 0, 0}, "black", {1382, 922}, "3_2", {414.250, 691.500}, {0, 1, {684.850, 691.500}}, {1, 2, {955.450, 420.900}}, 4, 5},
    {"SD", 3, 3, 3, {255, 255, 255}, "white", {1080, 864}, "3", {324.000, 682.560}, {0, 1, {535.200, 682.560}}, {2, 2, {746.400, 260.160}}, 5, 4},
    {"mid", 5, 5, 3, {0, 0, 0}, "black", {576, 511}, "5", {116.400, 434.350}, {0, 1, {202.200, 434.350}}, {4, 2, {288.000, 91.150}}, 7, 18},
    {"SSD", 7, 4, 7, {0, 0, 1}, "white", {1012, 1096}, "7", {115.500, 1019.280}, {0, 3, {533.500, 1019.280}}, {3, 6, {896.500, 656.280}}, 10, 39},
    {"HD", 7, 4, 7, {0, 0, 0}, "black", {1382, 922}, "7", {328.900, 811.360}, {0, 3, {716.500, 811.360}}, {3, 6, {1053.100, 474.760}}, 10, 39},
    {"SD", 8, 6, 8, {255, 255, 255}, "white", {1080, 864}, "8_6", {113.600, 786.240}, {0, 3, {508.800, 786.240}}, {5, 7, {966.400, 214.240}}, 13, 51},
    {"SSD", 8, 8, 8, {0, 0, 0}, "black", {1012, 1096}, "8_8", {104.200, 997.360}, {0, 3, {476.600, 997.360}}, {7, 7, {907.800, 242.760}}, 15, 49},
    {"mid", 8, 5, 8, {0, 0, 1}, "white", {576, 511}, "8", {66.600, 465.010}, {0, 3, {271.800, 465.010}}, {4, 7, {509.400, 227.410}}, 12, 52},
    {"mid", 10, 7, 10, {0, 0, 0}, "black", {576, 511}, "10_7", {59.200, 470.120}, {0, 4, {274.800, 470.120}}, {6, 9, {516.800, 179.720}}, 16, 84},
    {"HD", 10, 4, 10, {255, 255, 255}, "white", {1382, 922}, "10", {129.400, 848.240}, {0, 4, {658.600, 848.240}}, {3, 9, {1252.600, 491.840}}, 13, 87},
    {"SD", 10, 9, 10, {0, 0, 0}, "black", {1080, 864}, "10_9", {144.800, 794.880}, {0, 4, {517.200, 794.880}}, {8, 9, {935.200, 126.080}}, 18, 82},
    {"SSD", 12, 12, 12, {0, 0, 1}, "white", {1012, 1096}, "12_12", {90.200, 1008.320}, {0, 5, {486.200, 1008.320}}, {11, 11, {921.800, 209.720}}, 23, 121},
    {"HD", 12, 9, 12, {0, 0, 0}, "black", {1382, 922}, "12_9", {187.000, 848.240}, {0, 5, {667.000, 848.240}}, {8, 11, {1195.000, 144.240}}, 20, 124},
    {"SD", 12, 6, 12, {255, 255, 255}, "white", {1080, 864}, "12", {99.000, 794.880}, {0, 5, {519.000, 794.880}}, {5, 11, {981.000, 409.880}}, 17, 127},
    {"mid", 12, 11, 12, {0, 0, 0}, "black", {576, 511}, "12_11", {61.200, 470.120}, {0, 5, {277.200, 470.120}}, {10, 11, {514.800, 74.120}}, 22, 122},
};

// A name that is not in the table gives the first class, so a new case has to spell its layout
// exactly as the table does.
const uikittest::LayoutClass& layoutClass(const char* name) {
    for (const auto& layout : uikittest::kLayoutClasses)
        if (std::string(layout.name) == name) return layout;
    return uikittest::kLayoutClasses[0];
}

class BoardLayout : public boardtest::BoardGameTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, and GetParam() is static, so
    // the window's frame can be chosen while the base is still being built.
    BoardLayout() : BoardGameTest(layoutClass(GetParam().layout).frame) {}
    // Frames come from one shared cache, so comparing pointers tells whether a tile uses a given
    // picture.
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

// The tables hold rounded decimals, so float results are compared within a twentieth of a unit.
void expectNear(const engine::Vec2& actual, const engine::Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
}

TEST_P(BoardLayout, PicturesStartPointGapAndCells) {
    const LayoutCase& c = GetParam();
    TileRack* board = TileRack::create();
    ASSERT_NE(board, nullptr);
    scene()->addChild(board, 2);
    // The area comes from the table and not from the window, which ties the expected positions to
    // the numbers in the same row.
    board->InitializeTileRack(c.board.width, c.board.height);
    _GameData puzzle = edgePuzzle(c.rows, c.columns, c.boardColor);
    ASSERT_TRUE(board->LoadTileRack(puzzle, false));

    // For the first case the names are gridsizeblack3_2.png, gridsizewhite3_2.png and
    // blankgridsize3_2.png.
    const std::string suffix = std::string(c.pictures) + ".png";
    EXPECT_EQ(board->getTilePicture(), "gridsize" + std::string(c.hiddenVariant) + suffix);
    EXPECT_EQ(board->getRevealedTilePicture(), "gridsizewhite" + suffix);
    EXPECT_EQ(board->getBlankTilePicture(), "blankgridsize" + suffix);

    expectNear(board->getCellPosition(0, 0), c.origin, "origin");
    expectNear(board->getCellPosition(c.first.row, c.first.column), c.first.centre, "column after the gap");
    expectNear(board->getCellPosition(c.last.row, c.last.column), c.last.centre, "last letter cell");

    int letters = 0, blanks = 0;
    // The walk covers the full side in both directions, so the cells beyond the puzzle's rows and
    // columns must hold blank tiles too.
    for (int r = 0; r < c.side; ++r)
        for (int col = 0; col < c.side; ++col) {
            engine::Sprite* tile = board->getTile(r, col);
            ASSERT_NE(tile, nullptr) << r << "," << col;
            EXPECT_EQ(tile->getPosition(), board->getCellPosition(r, col));
            EXPECT_EQ(board->getRevealedTile(r, col), nullptr);
            if (board->getCellState(r, col) == TileRack::kCellHidden) {
                ++letters;
                EXPECT_EQ(tile->getSpriteFrame(), frame(board->getTilePicture()));
                // Hidden letter tiles are slightly see-through; blank ones are opaque.
                EXPECT_EQ(tile->getOpacity(), 200);
            } else {
                ++blanks;
                EXPECT_EQ(board->getCellState(r, col), TileRack::kCellBlank);
                EXPECT_EQ(tile->getSpriteFrame(), frame(board->getBlankTilePicture()));
                EXPECT_EQ(tile->getOpacity(), 255);
            }
        }
    // Every tile inside the board's width and the window, none covering another.
    board->setPosition(engine::Vec2(0.05f * window().width, 0.4f * window().height));
    // World boxes depend on the board's position, so they are taken only after it has been placed.
    const engine::Rect area = layoutcheck::worldBox(board);
    std::vector<engine::Rect> boxes;
    for (int r = 0; r < c.side; ++r)
        for (int col = 0; col < c.side; ++col) boxes.push_back(layoutcheck::worldBox(board->getTile(r, col)));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i].getMinX(), area.getMinX()) << i;
        EXPECT_LE(boxes[i].getMaxX(), area.getMaxX()) << i;
        EXPECT_TRUE(layoutcheck::inside(boxes[i], layoutcheck::visible())) << i;
        // Starting at i + 1 compares each pair once and no tile with itself.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(layoutcheck::overlap(boxes[i], boxes[j])) << i << " / " << j;
    }
    EXPECT_EQ(letters, c.letterCells);
    EXPECT_EQ(blanks, c.blankCells);
    EXPECT_EQ(board->getLetterCellCount(), c.letterCells);
    EXPECT_EQ(board->getWordCount(), 2);
    EXPECT_TRUE(board->CanRevealMoreLetters());
    EXPECT_TRUE(board->CanRevealMoreWords());

    // A revealed tile: the white picture tinted with the line colour, its letter white at its centre.
    std::string letter = "Q";
    engine::Sprite* tile = board->GetLetterTile(letter);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getSpriteFrame(), frame(board->getRevealedTilePicture()));
    EXPECT_EQ(tile->getColor(), puzzle.lineColor);
    ASSERT_EQ(tile->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(tile->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Q");
    EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
    const engine::Size size = tile->getContentSize();
    // A child's position counts from its parent's lower left corner, so half the tile's size is
    // its centre.
    EXPECT_EQ(label->getPosition(), engine::Vec2(0.5f * size.width, 0.5f * size.height));
    EXPECT_FLOAT_EQ(board->getLetterFontSize(), 0.8f * std::min(size.width, size.height));
}

// Test names must be unique and made of letters, digits and underscores; the first case becomes
// HD_side3_2x3. A second row with the same layout, side, rows and columns would clash.
INSTANTIATE_TEST_SUITE_P(SidesAndClasses, BoardLayout, ::testing::ValuesIn(kCases), [](const auto& info) {
    const LayoutCase& c = info.param;
    return std::string(c.layout) + "_side" + std::to_string(c.side) + "_" + std::to_string(c.rows) + "x" +
           std::to_string(c.columns);
});

}  // namespace

namespace {

struct MarginCase {
    const char* layout;
    float marginX, marginY, marginExtra;
};

void PrintTo(const MarginCase& c, std::ostream* out) { *out << c.layout; }

class BoardMargins : public boardtest::BoardGameTest, public ::testing::WithParamInterface<MarginCase> {
protected:
    BoardMargins() : BoardGameTest(layoutClass(GetParam().layout).frame) {}
};

// No puzzle is loaded: the margins have to be right as soon as the board is set up.
TEST_P(BoardMargins, ComeFromTheWindowAndTheLayoutClass) {
    TileRack* board = makeBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(board->getMarginX(), GetParam().marginX);
    EXPECT_FLOAT_EQ(board->getMarginY(), GetParam().marginY);
    EXPECT_FLOAT_EQ(board->getMarginExtra(), GetParam().marginExtra);
    EXPECT_EQ(board->getContentSize().width, 0.9f * window().width);
    // The content size keeps the fraction and the board width drops it: a window 1536 wide gives
    // 1382.4 and 1382.
    EXPECT_EQ(board->getBoardWidth(), static_cast<int>(0.9f * window().width));
}

// Only SD has an extra margin; HD and mid have none at all.
const MarginCase kMargins[] = {
    {"HD", 0, 0, 0}, {"SD", 96, 19.2f, 76.8f}, {"mid", 0, 0, 0}, {"SSD", 90, 121.8f, 0}};

// The layout alone names a test here, so a class can appear only once in the table.
INSTANTIATE_TEST_SUITE_P(LayoutClasses, BoardMargins, ::testing::ValuesIn(kMargins),
                         [](const auto& info) { return std::string(info.param.layout); });

}  // namespace
