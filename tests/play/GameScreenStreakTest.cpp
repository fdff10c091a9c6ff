// Word streaks on the game screen: the praise word and the streak quest of each threshold, one banner for the last
// of quick finds, a booster breaking the streak, the completion text, and the bonus words' count and quest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/scene/Label.h"
#include "tests/play/GameScreenSupport.h"
#include "tests/support/ParamNames.h"

namespace {

// A word index past every puzzle's words: the circle and the board ignore it, the screen counts it as a find.
constexpr int kCountedOnly = 1000;

class GameScreenStreak : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // The fixture's childlevel with the most words.
        LocalDBManager* store = LocalDBManager::getInstance();
        int best = 1;
        std::size_t most = 0;
        for (int id = 1; id <= 28; ++id) {
            _GameData puzzle;
            if (store->getGameData(id, puzzle) && puzzle.words.size() > most) {
                most = puzzle.words.size();
                best = id;
            }
        }
        int sublevel = 1;
        ASSERT_TRUE(store->getSublevelFromChildlevel(best, sublevel));
        enterLevel(sublevel, best);
        ASSERT_EQ(current(), VIEW_GAME);
    }
    void boardFinds(int index) {
        EventWordFoundInTileRack found(index);
        EventManager::FireEvent(found);
    }
    std::string bannerText() { return driver().textOf(game()->getAppreciationLabel()); }
    bool bannerShown() const {
        engine::Sprite* banner = game()->getAppreciationBanner();
        return banner->isVisible() && banner->getOpacity() > 0;
    }
    // The change of every quest action's progress since `before`, as multiples of its quests.
    std::map<int, int> creditedSince(const std::map<int, int>& before) const {
        std::map<int, int> credited;
        const std::map<int, int> counts = questCounts();
        for (const auto& entry : questProgress()) {
            const int delta = entry.second - (before.count(entry.first) ? before.at(entry.first) : 0);
            if (delta != 0) credited[entry.first] = delta / std::max(1, counts.at(entry.first));
        }
        return credited;
    }
};

struct Threshold {
    int streak;
    const char* text;  // "" for no banner
    int action;        // 0 for no quest credit
};

void PrintTo(const Threshold& t, std::ostream* out) { *out << "streak " << t.streak; }

const Threshold kThresholds[] = {
    {1, "", 0},           {2, "Good Job!", 1},  {3, "Wonderful!", 2},  {4, "Fantastic!", 3},
    {5, "Marvelous!", 4}, {6, "Splendid!", 5},  {7, "Fabulous!", 6},   {8, "Spectacular!", 7},
    {9, "Brilliant!", 8}, {10, "Terrific!", 9}, {11, "Champion!", 10}, {12, "Champion!", 0},
    {20, "Champion!", 0},
};

class StreakThresholds : public GameScreenStreak, public ::testing::WithParamInterface<Threshold> {};

// Finds in quick succession show one banner, 0.5 s after the last, for the streak reached.
TEST_P(StreakThresholds, TheStreakReachedShowsItsWordAndCreditsItsQuestOnce) {
    const Threshold& t = GetParam();
    const std::map<int, int> before = questProgress();
    for (int i = 0; i < t.streak; ++i) boardFinds(kCountedOnly + i);
    EXPECT_EQ(game()->GetWordStreak(), t.streak);
    driver().advance(0.45);
    EXPECT_FALSE(bannerShown());
    driver().advance(0.1);
    if (*t.text) {
        EXPECT_TRUE(bannerShown());
        EXPECT_EQ(bannerText(), t.text);
    } else {
        EXPECT_FALSE(bannerShown());
        EXPECT_EQ(bannerText(), "Congratulation!");
    }
    const std::map<int, int> credited = creditedSince(before);
    if (t.action)
        EXPECT_EQ(credited, (std::map<int, int>{{t.action, 1}}));
    else
        EXPECT_TRUE(credited.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, StreakThresholds, ::testing::ValuesIn(kThresholds), paramnames::Printed());

TEST_F(GameScreenStreak, FindsSpacedOutShowEveryPraiseAndCreditEachStreakOnce) {
    ASSERT_GE(words().size(), 5u);
    const std::map<int, int> before = questProgress();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(swipeWord(words()[static_cast<std::size_t>(i)])) << words()[static_cast<std::size_t>(i)];
        driver().advance(0.7);
        shown.push_back(bannerShown() ? bannerText() : "");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "Good Job!", "Wonderful!", "Fantastic!"}));
    EXPECT_EQ(creditedSince(before), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    // The banner pops up from 0.75 to full size, plays its sound, then fades out over 2 s.
    driver().advance(2.5);
    EXPECT_FALSE(bannerShown());
}

TEST_F(GameScreenStreak, ABoosterBreaksTheStreak) {
    boardFinds(kCountedOnly);
    boardFinds(kCountedOnly + 1);
    driver().advance(0.6);
    ASSERT_EQ(bannerText(), "Good Job!");
    driver().advance(2.5);
    // The arrow reveals nothing until a cell is tapped, so no word completed by the booster itself counts here.
    setBalances(0, 0, 1, 0, 0);
    ASSERT_TRUE(tapButton(GameView::kTagArrow));
    ASSERT_TRUE(game()->IsArrowBusy());
    EXPECT_EQ(game()->GetWordStreak(), 0);
    const std::map<int, int> before = questProgress();
    boardFinds(kCountedOnly + 2);
    EXPECT_EQ(game()->GetWordStreak(), 1);
    driver().advance(0.6);
    EXPECT_FALSE(bannerShown());
    EXPECT_TRUE(creditedSince(before).empty());
}

TEST_F(GameScreenStreak, TheLastWordShowsTheCompletionTextInsteadOfItsPraise) {
    const std::vector<std::string> all = words();
    const std::map<int, int> before = questProgress();
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        ASSERT_TRUE(swipeWord(all[i])) << all[i];
        driver().advance(1.0);  // each banner and its sound are over before the next word
    }
    const std::map<int, int> beforeLast = questProgress();
    driver().audio().clearCalls();
    ASSERT_TRUE(swipeWord(all.back()));
    ASSERT_FALSE(game()->IsPlaying());
    EXPECT_EQ(game()->GetWordStreak(), 100);
    driver().advance(0.45);
    EXPECT_NE(bannerText(), "Level Complete");
    driver().advance(0.1);
    EXPECT_EQ(bannerText(), "Level Complete");
    EXPECT_TRUE(creditedSince(beforeLast).empty());  // the last word's streak quest is not credited
    EXPECT_FALSE(creditedSince(before).empty());
    auto played = [&](const char* file) {
        for (const engine::AudioCall& call : driver().audio().callsOf("playEffect"))
            if (call.path.find(file) != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(played("leveldonemessage"));
    driver().advance(0.25);  // the pop-up has ended
    EXPECT_TRUE(played("leveldonemessage"));
    EXPECT_FALSE(played("levelend2"));
    driver().advance(0.3);  // 1.0 s after the last word
    EXPECT_TRUE(played("levelend2"));
}

TEST_F(GameScreenStreak, ANewBonusWordCountsInTheVaultAndItsQuest) {
    const std::map<int, int> before = questProgress();
    EventBonusWordFoundInGameGrid bonus(3);
    EventManager::FireEvent(bonus);
    EXPECT_EQ(driver().textOf(game()->getBonusCountLabel()), "3");
    EXPECT_EQ(GlobalSettingManager::getInstance()->GetCurrGameBonusWords(), 3);
    EXPECT_EQ(creditedSince(before), (std::map<int, int>{{11, 1}}));
    EXPECT_EQ(game()->GetWordStreak(), 0);  // bonus words leave the streak alone
}

TEST_F(GameScreenStreak, AWordFoundAgainShakesOnlyItsTilesAndKeepsTheStreak) {
    ASSERT_TRUE(swipeWord(words().at(0)));
    driver().advance(1.0);
    const int streak = game()->GetWordStreak();
    engine::Vector<engine::Sprite*> tiles;
    board()->GetWordShownTiles(0, tiles);
    ASSERT_FALSE(tiles.empty());
    std::vector<engine::Vec2> homes;
    for (engine::Sprite* tile : tiles) homes.push_back(tile->getPosition());
    ASSERT_TRUE(swipeWord(words().at(0)));
    EXPECT_EQ(game()->GetWordStreak(), streak);
    driver().advance(0.05);
    bool moved = false;
    for (std::size_t i = 0; i < tiles.size(); ++i) moved |= tiles.at(i)->getPosition() != homes[i];
    EXPECT_TRUE(moved);
    driver().advance(0.2);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles.at(i)->getPosition(), homes[i]);
}

TEST_F(GameScreenStreak, AnAlreadyFoundBonusWordPlaysTheVaultSoundTwice) {
    driver().audio().clearCalls();
    EventBonusWordAlreadyFoundInGameGrid again;
    EventManager::FireEvent(again);
    driver().advance(0.3);
    int plays = 0;
    for (const engine::AudioCall& call : driver().audio().callsOf("playEffect"))
        plays += call.path.find("bonuswordalreadyfound") != std::string::npos;
    EXPECT_EQ(plays, 2);
}

}  // namespace
