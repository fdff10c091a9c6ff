// Crossword layout on fixed inputs, and sample puzzles of the fixture drawn as text.
#include <gtest/gtest.h>

#include "content/Layout.h"
#include "content/Validator.h"
#include "tests/content/Common.h"

namespace content {
namespace {

Board lay(const std::vector<std::string>& words, int maxSide, int minWords, int target, std::uint64_t seed = 1) {
    Stream rng(seed, "test");
    Board b;
    EXPECT_TRUE(layoutBoard(words, maxSide, minWords, target, rng, b));
    return b;
}

TEST(Layout, TwoWordsCrossOnASideThree) {
    Board b = lay({"CAT", "ACT"}, 3, 2, 2);
    EXPECT_EQ(b.cols, 3);
    EXPECT_EQ(b.rows, 3);
    EXPECT_EQ(b.words, (std::vector<std::string>{"ACT", "CAT"}));
    EXPECT_EQ(boardPicture(b), "A..\nCAT\nT..\n");
    EXPECT_EQ(arrangementText(b), "(0,0,A)(1,0,C)(2,0,T)|(1,0,C)(1,1,A)(1,2,T)|");
}

TEST(Layout, WideBoardsAreCentredAndGetTheRowsTheirPictureNeeds) {
    // STONE is 5 wide: side 5, two rows at least; NET, TON and NOTE hang off it.
    Board b = lay({"STONE", "NOTE", "NET", "TON"}, 5, 4, 4);
    EXPECT_EQ(b.cols, 5);
    EXPECT_GE(b.rows, 2);
    EXPECT_LE(b.rows, 5);
    EXPECT_EQ(b.words.front().size(), 3u);
    EXPECT_EQ(b.words.back(), "STONE");
    // A word of 6 letters needs side 7, with the cells centred: offset (7 - 6) / 2 = 0, two rows at least.
    Board w = lay({"PLANET", "PLAN", "NET"}, 7, 2, 3);
    EXPECT_EQ(w.cols, 7);
    EXPECT_GE(w.rows, 2);
}

TEST(Layout, TallLayoutsAreTransposed) {
    // Hooked on a 3-letter word across, two long words must run down: the board is turned on its side.
    Board b = lay({"ARE", "AREA", "EAR"}, 5, 3, 3);
    EXPECT_GE(b.cols, b.rows);
}

TEST(Layout, FailsWhenNothingFitsTheSide) {
    Stream rng(1, "test");
    Board b;
    EXPECT_FALSE(layoutBoard({"STONE", "NOTE"}, 3, 2, 2, rng, b));  // 5 letters on a side of 3
    EXPECT_FALSE(layoutBoard({"CAT", "DOG"}, 5, 2, 2, rng, b));     // no shared letter
}

TEST(Layout, ManyWordsKeepEveryRuleOfTheBoard) {
    const std::vector<std::string> words = {"TEARS", "STARE", "RATE", "SEAT", "TEAR", "STAR", "ARTS", "EAT", "TEA", "SAT", "RAT", "ART", "ARE", "EAR", "SEA"};
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Board b = lay(words, 8, 4, 10, seed);
        // Drawn back through the validator's puzzle rules on a one-puzzle model.
        Model m = testing::fixtureModel();
        Table& wd = m["WordData"];
        Row& r = wd.rows[19];
        r[wd.col("ListOfWords")] = Value::text(wordListText(b.words));
        r[wd.col("LetterArrangement")] = Value::text(arrangementText(b));
        r[wd.col("NumOfRows")] = Value::integer(b.rows);
        r[wd.col("NumOfColumns")] = Value::integer(b.cols);
        for (const auto& f : validate(m, anyProfile(false)))
            if (f.table == "WordData" && f.row == 20 && f.rule != "word-list" && f.rule != "circle-word" && f.rule != "bonus-words" && f.rule != "words-have-meanings" && f.rule != "distinct-meanings")
                ADD_FAILURE() << "seed " << seed << ": " << formatFinding(f) << "\n" << boardPicture(b);
    }
}

// Sample puzzles of the fixture (seed 1), as a player sees them.
TEST(Layout, SamplePuzzlesOfTheFixture) {
    const Model& m = testing::fixtureModel();
    const Table& wd = *m.find("WordData");
    auto picture = [&](std::size_t index) {
        const Row& r = wd.rows[index];
        Board b;
        b.rows = static_cast<int>(r[wd.col("NumOfRows")].i);
        b.cols = static_cast<int>(r[wd.col("NumOfColumns")].i);
        std::string text = r[wd.col("LetterArrangement")].s;
        std::vector<Cell> cells;
        for (std::size_t p = text.find('('); p != std::string::npos; p = text.find('(', p + 1)) {
            int row = 0, col = 0;
            char letter = 0;
            std::sscanf(text.c_str() + p, "(%d,%d,%c)", &row, &col, &letter);
            cells.push_back({row, col, letter});
        }
        b.cells.push_back(cells);
        return r[wd.col("Word")].s + " " + r[wd.col("ListOfWords")].s + "\n" + boardPicture(b);
    };
    EXPECT_EQ(picture(0), "TCA ACT,CAT\nC..\nACT\nT..\n");
    EXPECT_EQ(picture(4), "TPOS POST,SPOT,STOP\nPOST.\n..P..\nSTOP.\n..T..\n");
    EXPECT_EQ(picture(19), "ADECH ACHE,EACH,HEAD,ACHED\n..E....\nH.ACHE.\nE.C....\nACHED..\nD......\n");
}

}  // namespace
}  // namespace content
