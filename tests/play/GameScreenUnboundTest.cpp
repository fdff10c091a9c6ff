// Operations of the game screen that its own layout binds to no button: sharing the board as a numbered
// picture, the grid reset, the row of pictures, the tracking prompt, the navigation and the quiet callbacks (the
// notification prompt is tried with its popup's buttons over the JVM).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ToastMessageView.h"
#include "data/StoredNumber.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/scene/MenuItemSprite.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/play/GameScreenSupport.h"

namespace {

namespace fs = std::filesystem;

class GameScreenUnbound : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        standInPopups({POPUP_ATT, VIEW_SUBLEVEL});
        // An ASSERT inside standInPopups only returns from that helper, so its failure has to be
        // asked for here to stop SetUp.
        if (HasFatalFailure()) return;
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("Settings.png");
        ASSERT_NE(picture, nullptr);
        share = engine::MenuItemSprite::create(picture, picture, [](engine::Ref*) {});
        // The fixture keeps its own reference, so the button lives through the frames of the test
        // whatever the screen does with it; TearDown gives it back.
        share->retain();
        game()->AttachShareButton(share);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that stopped early, when there is no button yet.
        if (share) {
            // Detached before the release and before the game is torn down, so the screen does not
            // keep a pointer to a released button.
            game()->AttachShareButton(nullptr);
            share->release();
        }
        GameScreenTest::TearDown();
    }
    ToastMessageView* toast() const {
        return static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    }
    // Whether a toast with this title comes up within the next few ticks of the toast queue.
    bool toastComes(const std::string& title) {
        // The check comes before each step, so a toast that is already up counts. A toast with
        // another title is waited out within the 400 frames.
        for (int frame = 0; frame < 400; ++frame, driver().step())
            if (toast()->isShowing() && toast()->getTitleText() == title) return true;
        return false;
    }
    std::string snapshot(int& first, int& second, bool& daily) const {
        GlobalSettingManager* settings = GlobalSettingManager::getInstance();
        settings->GetLatestGameGridSnapSublevel(first, second, daily);
        return settings->GetLatestGameGridSnap();
    }
    // Counts the effects played since the last clearCalls whose path contains "click".
    int clicks() {
        int n = 0;
        for (const engine::AudioCall& call : driver().audio().callsOf("playEffect"))
            n += call.path.find("click") != std::string::npos;
        return n;
    }

    engine::MenuItemSprite* share = nullptr;
};

struct ShareCase {
    bool daily;
    const char* name;
};

class GameScreenShare : public GameScreenUnbound, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(GameScreenShare, TheBoardIsCapturedIntoTheFirstFreeNumberedFileAndHandedOn) {
    if (GetParam().daily)
        enterDaily();
    else
        enterLevel(1, 2);
    ASSERT_EQ(current(), VIEW_GAME);
    // The first name is a folder, which can be neither written nor removed: the next number is taken.
    fs::create_directories(writableDir() + "GameGrid0.png");
    game()->menuCallbackShare(nullptr);
    // The button stays off until the capture ends; a press on a disabled button starts no second
    // one.
    EXPECT_FALSE(share->isEnabled());
    // No toast while the picture is being taken.
    GlobalSettingManager::getInstance()->ShowToastMessage("Probe", "shown after the capture");
    // The two advances bracket the capture: nothing at 0.45 s after the press, the file written by
    // 0.65 s.
    driver().advance(0.45);
    EXPECT_FALSE(toast()->isShowing());
    EXPECT_TRUE(game()->GetScreenshotPath().empty());
    driver().advance(0.2);
    const std::string file = writableDir() + "GameGrid1.png";
    EXPECT_EQ(game()->GetScreenshotPath(), file);
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(share->isEnabled());
    int first = -1, second = -1;
    // Starts as the opposite of the expected mode, so the check below passes only if the snapshot
    // call really sets it.
    bool daily = !GetParam().daily;
    EXPECT_EQ(snapshot(first, second, daily), file);
    EXPECT_EQ(daily, GetParam().daily);
    if (GetParam().daily) {
        // A daily snapshot carries the puzzle's ID as its first number and 0 as its second; a
        // level snapshot carries the level and then the sublevel.
        EXPECT_EQ(first, ReadStoredNumber(model()->GetDailyPuzzleID()));
        EXPECT_EQ(second, 0);
    } else {
        int level = 0;
        ASSERT_TRUE(LocalDBManager::getInstance()->getLevelFromSublevel(1, level));
        EXPECT_EQ(first, level);
        EXPECT_EQ(second, 1);
    }
    // The toast asked for during the capture was held back, not dropped.
    EXPECT_TRUE(toastComes("Probe"));
}

INSTANTIATE_TEST_SUITE_P(Modes, GameScreenShare,
                         ::testing::Values(ShareCase{false, "Level"}, ShareCase{true, "Daily"}),
                         [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

TEST_F(GameScreenUnbound, AFailedCaptureHandsNothingOnAndGivesTheButtonAndToastsBack) {
    enterLevel(1, 2);
    // Overwrites whatever snapshot the settings held, so the check at the end cannot read an older
    // one.
    GlobalSettingManager::getInstance()->SetLatestGameGridSnap("", 0, 0, false);
    game()->menuCallbackShare(nullptr);
    driver().advance(0.45);
    // Armed at 0.45 s, just ahead of the capture that falls within the next 0.2 s.
    driver().failNextCapture();
    driver().advance(0.2);
    int first = -1, second = -1;
    bool daily = true;
    EXPECT_EQ(snapshot(first, second, daily), "");
    EXPECT_TRUE(share->isEnabled());
    GlobalSettingManager::getInstance()->ShowToastMessage("Probe", "toasts are back");
    EXPECT_TRUE(toastComes("Probe"));
}

TEST_F(GameScreenUnbound, ShareDoesNothingOnASolvedPuzzleOrWhileTheButtonIsOff) {
    enterLevel(1, 2);
    driver().audio().clearCalls();
    share->setEnabled(false);
    game()->menuCallbackShare(nullptr);
    // Turned on again before the second press, so that only the solved puzzle can stop that one.
    share->setEnabled(true);
    EventGameGridComplete complete;
    EventManager::FireEvent(complete);
    game()->menuCallbackShare(nullptr);
    // Longer than the 0.65 s within which a capture would have finished.
    driver().advance(1.0);
    EXPECT_TRUE(game()->GetScreenshotPath().empty());
    EXPECT_TRUE(share->isEnabled());
    EXPECT_EQ(clicks(), 2);  // the click sounds in any case
}

TEST_F(GameScreenUnbound, TheGridResetLaysThePuzzleOutAgainAndKeepsTheWordBook) {
    enterLevel(1, 2);
    ASSERT_TRUE(swipeWord(words().front()));
    driver().advance(1.0);
    ASSERT_EQ(WordMeaningBucket::getInstance()->getList().size(), 1u);
    ASSERT_EQ(circle()->getFoundWords().size(), 1u);
    // The shuffle moves the step to 1, so the 0 expected after the reset shows a real change.
    EventShuffleBoardLetters shuffle;
    EventManager::FireEvent(shuffle);
    driver().advance(0.5);
    ASSERT_EQ(circle()->GetShuffleStep(), 1);
    // Drops the sounds of the swipe and the shuffle, leaving the reset's click alone to be
    // counted.
    driver().audio().clearCalls();
    game()->menuCallbackResetGrid(nullptr);
    EXPECT_EQ(clicks(), 1);
    // The circle starts over from the puzzle as it was loaded; the meanings found so far stay in the book.
    EXPECT_EQ(circle()->GetShuffleStep(), 0);
    EXPECT_TRUE(circle()->getFoundWords().empty());
    EXPECT_EQ(circle()->getTiles().size(), model()->getGameData().word.size());
    EXPECT_EQ(WordMeaningBucket::getInstance()->getList().size(), 1u);
}

TEST_F(GameScreenUnbound, ARowOfThreePicturesWithTwoNarrowGaps) {
    engine::Menu* row = game()->CreateRowForGameBoard(200, 300, "Shuffle.png");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getParent(), game());
    EXPECT_EQ(row->getPosition(), engine::Vec2(200, 300));
    ASSERT_EQ(row->getChildren().size(), 5u);
    const engine::Size picture = engine::Sprite::createWithSpriteFrameName("Shuffle.png")->getContentSize();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        engine::Node* item = row->getChildren().at(static_cast<std::size_t>(i));
        // Even places hold pictures and odd places hold gaps a tenth as wide: a picture 100 wide
        // gives widths of 100, 10, 100, 10, 100.
        const float width = i % 2 ? 0.1f * picture.width : picture.width;
        EXPECT_FLOAT_EQ(item->getContentSize().width, width);
        EXPECT_FLOAT_EQ(item->getContentSize().height, picture.height);
    }
    // Side by side from left to right, centred on the row's place.
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(row->getChildren().at(static_cast<std::size_t>(i - 1))->getPositionX(),
                  row->getChildren().at(static_cast<std::size_t>(i))->getPositionX());
    // Positions are relative to the row, so the middle picture sits at 0 whatever x the row was
    // given.
    EXPECT_NEAR(row->getChildren().at(2)->getPositionX(), 0, 0.01);
}

TEST_F(GameScreenUnbound, TheTrackingPromptOpensAsTheOnePopup) {
    enterLevel(1, 2);
    game()->OnShowATTForiOS();
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), ViewManager::GetInstance()->GetView(POPUP_ATT));
}

TEST_F(GameScreenUnbound, TheLeftArrowLeavesForTheSublevelPageUnlessABoosterRuns) {
    enterLevel(1, 2);
    // The arrow needs a balance of one, or the tap below would have no booster to start.
    setBalances(0, 0, 1, 0, 0);
    ASSERT_TRUE(tapButton(GameView::kTagArrow));  // the arrow waits for a cell: a booster runs
    game()->menuCallbackLeftNav(nullptr);
    EXPECT_EQ(current(), VIEW_GAME);
    game()->menuCallbackRightNav(nullptr);
    EXPECT_EQ(current(), VIEW_GAME);
    // Ends the waiting booster. The left arrow is then pressed exactly as before, so this event
    // alone accounts for the different outcome.
    EventResetGameIAPFlags reset;
    EventManager::FireEvent(reset);
    game()->menuCallbackLeftNav(nullptr);
    EXPECT_EQ(current(), VIEW_SUBLEVEL);
}

TEST_F(GameScreenUnbound, TheQuietButtonsOnlyClickAndTheWheelSpendsNothing) {
    enterLevel(1, 2);
    const _UserDetails before = balances();
    driver().audio().clearCalls();
    game()->menuCallbackWatchVideo(nullptr);
    game()->menuCallbackShowTutorial(nullptr);
    game()->menuCallbackUseWheel(nullptr);
    // One click for each of the three callbacks.
    EXPECT_EQ(clicks(), 3);
    EXPECT_EQ(current(), VIEW_GAME);
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), nullptr);
    // Read from the store again, so a wheel or coins spent there would show.
    const _UserDetails after = balances();
    EXPECT_EQ(after.Coins, before.Coins);
    EXPECT_EQ(after.Wheels, before.Wheels);
}

}  // namespace
