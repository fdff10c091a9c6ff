// The main menu on the headless driver: its values and markers for a new player, in mid-game and at the end
// of the content, what Play, the daily puzzle and the mini-game buttons do, a balance change, and Back.
#include <gtest/gtest.h>

#include "core/MessagePopupView.h"
#include "data/EventEconomyChanged.h"
#include "engine/base/Clock.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "minigames/GuessWordManager.h"
#include "play/DailyPuzzleManager.h"
#include "rewards/QuestManager.h"
#include "screens/LaunchView.h"
#include "services/SettingsPopupView.h"
#include "tests/screens/MenuTestSupport.h"

namespace {

class MainMenuTest : public menutest::MenuTest {
protected:
    LaunchView* menu() { return static_cast<LaunchView*>(views()->GetView(VIEW_LAUNCH)); }
    engine::Node* play() { return menu()->getPlayMenu()->getChildren().at(0); }
    engine::Node* daily() { return menu()->getPlayMenu()->getChildren().at(2); }
    // The game index is not the child index: game 0 is child 0, and any other index picks child 2.
    engine::Node* game(int index) { return menu()->getGamesMenu()->getChildren().at(index == 0 ? 0 : 2); }
    // Hearts are kept in the store's Wheels value. The write has to precede the event, so that a
    // listener reading the store finds the new count.
    void setHearts(int hearts) {
        store()->setUserWheels(hearts);
        EventEconomyChanged changed(ECONOMY_CHANGED_HEARTS, "", "");
        EventManager::FireEvent(changed);
    }
    // Any running action on the marker counts as the pulse, so this holds only while the pulse is
    // the marker's sole animation.
    bool pulsing(int marker) { return menu()->getHeartMarker(marker)->getNumberOfRunningActions() > 0; }
};

TEST_F(MainMenuTest, TheLoginEndsOnTheMenuWithTheMainTheme) {
    EXPECT_EQ(current(), VIEW_LAUNCH);
    EXPECT_TRUE(menu()->isVisible());
    EXPECT_EQ(driver().audio().music().state, engine::PlayState::Playing);
    EXPECT_NE(driver().audio().music().file.find("sounds/Main.mp3"), std::string::npos);
    // Full scale means that the pop-in has already ended when the test begins.
    for (engine::Node* element : menu()->getPopInElements()) EXPECT_FLOAT_EQ(element->getScale(), 1.0f);
}

TEST_F(MainMenuTest, ANewPlayerSeesLevelOneNoPointsAndTheNewDailyPuzzle) {
    EXPECT_EQ(menu()->getLevelLabel()->getString(), "LEVEL 1");
    EXPECT_EQ(menu()->getPointsLabel()->getString(), "0");
    EXPECT_TRUE(menu()->getDailyMarker()->isVisible());
    EXPECT_FALSE(menu()->getQuestMarker()->isVisible());
    _UserDetails details;
    ASSERT_TRUE(store()->getUserDetails(details));
    // Compared with the stored hearts instead of a fixed answer, so the check holds for whatever
    // balance a new player starts with.
    for (int marker : {0, 1}) EXPECT_EQ(menu()->getHeartMarker(marker)->isVisible(), details.Wheels > 0);
}

TEST_F(MainMenuTest, InMidGameTheMenuShowsThePositionPointsAndAClaimableQuest) {
    playUpTo(3, 11);
    store()->setUserPoints(1234);
    auto& quests = QuestManager::getInstance()->GetAllQuests();
    ASSERT_FALSE(quests.empty());
    // Progress equal to the target is enough to make a quest claimable, and a single such quest
    // shows the marker.
    quests.begin()->second.progress = quests.begin()->second.target;
    QuestManager::getInstance()->ReadQuests(quests);
    store()->setDailyPuzzleCompleted(DailyPuzzleManager::getInstance()->GetDateKey());
    // Initialised again after the completion is written, so that the manager takes it up before
    // the menu is shown and the daily marker goes out.
    DailyPuzzleManager::getInstance()->Initialize();
    show(VIEW_LAUNCH);
    // The label shows the second number given to playUpTo, the 11, and not the 3.
    EXPECT_EQ(menu()->getLevelLabel()->getString(), "LEVEL 11");
    EXPECT_EQ(menu()->getPointsLabel()->getString(), "1234");
    EXPECT_TRUE(menu()->getQuestMarker()->isVisible());
    EXPECT_FALSE(menu()->getDailyMarker()->isVisible());
}

TEST_F(MainMenuTest, PlayStartsTheCurrentChildlevel) {
    playUpTo(2, 6);
    menutest::NavigationRecorder events;
    press(play());
    EXPECT_EQ(events.puzzles, (std::vector<std::pair<int, int>>{{2, 6}}));
    EXPECT_EQ(current(), VIEW_GAME);
}

TEST_F(MainMenuTest, AtTheEndOfTheContentPlayOpensTheLevelMap) {
    store()->setCurrentLevelSublevel(65, 316, 2512);
    show(VIEW_LAUNCH);
    // Of the three stored numbers the label shows the last.
    EXPECT_EQ(menu()->getLevelLabel()->getString(), "LEVEL 2512");
    menutest::NavigationRecorder events;
    press(play());
    // The position is the end of the content, so Play must fire no puzzle event at all and open
    // the map instead of an invalid puzzle.
    EXPECT_TRUE(events.puzzles.empty());
    EXPECT_EQ(current(), VIEW_LEVEL);
}

TEST_F(MainMenuTest, TheDailyButtonStartsTodaysPuzzleAndSkipsOneTapAfterTheDateChanged) {
    menutest::NavigationRecorder events;
    press(daily());
    EXPECT_EQ(events.daily, 1);
    EXPECT_EQ(current(), VIEW_GAME);
    show(VIEW_LAUNCH);
    driver().manualClock()->advance(24 * 3600);  // the next day: the held puzzle is yesterday's
    press(daily());
    // The tap after the date change starts nothing and stays on the menu. The next tap succeeds
    // without the menu being shown again, so the count reads 1, 1, 2.
    EXPECT_EQ(events.daily, 1);
    EXPECT_EQ(current(), VIEW_LAUNCH);
    press(daily());
    EXPECT_EQ(events.daily, 2);
}

struct HeartsCase {
    int hearts;
    bool opensGame;
};

// GoogleTest finds this by the argument's type and prints the hearts in failure messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const HeartsCase& c, std::ostream* out) { *out << c.hearts << " hearts"; }

class MiniGameButtons : public MainMenuTest, public ::testing::WithParamInterface<HeartsCase> {};

TEST_P(MiniGameButtons, OpenTheGameWithHeartsAndTheHeartsPopupWithout) {
    standIn(VIEW_GUESS_WORD, "word");
    standIn(VIEW_GUESS_BIRD, "bird");
    standIn(POPUP_BUY_HEARTS, "hearts", true);
    setHearts(GetParam().hearts);
    for (int marker : {0, 1}) {
        EXPECT_EQ(menu()->getHeartMarker(marker)->isVisible(), GetParam().opensGame);
        EXPECT_EQ(pulsing(marker), GetParam().opensGame);
    }
    press(game(0));
    if (GetParam().opensGame) {
        EXPECT_EQ(current(), VIEW_GUESS_WORD);
        show(VIEW_LAUNCH);
    } else {
        EXPECT_EQ(views()->GetCurrentPopup(), views()->GetView(POPUP_BUY_HEARTS));
        // Closed so that the second button starts from the bare menu and its opening of the popup
        // gets an entry of its own in the journal.
        views()->closePopupView(POPUP_BUY_HEARTS);
    }
    press(game(1));
    EXPECT_EQ(current(), GetParam().opensGame ? VIEW_GUESS_BIRD : VIEW_LAUNCH);
    // With hearts, the word game is opened, left when the menu is shown, and the bird game is
    // opened and stays open. Without hearts, the same popup opens for each button with one closing
    // between, and neither game is initialised.
    const std::vector<std::string> expected =
        GetParam().opensGame ? std::vector<std::string>{"word.Initialize", "word.Cleanup", "bird.Initialize"}
                             : std::vector<std::string>{"hearts.Initialize", "hearts.Cleanup", "hearts.Initialize"};
    EXPECT_EQ(journal.entries, expected);
}

INSTANTIATE_TEST_SUITE_P(Hearts, MiniGameButtons,
                         ::testing::Values(HeartsCase{0, false}, HeartsCase{-1, false}, HeartsCase{1, true},
                                           HeartsCase{5, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sign is spelled out: -1 becomes "minus1_hearts" and 5 becomes
                             // "5_hearts".
                             return (info.param.hearts < 0 ? "minus" + std::to_string(-info.param.hearts)
                                                           : std::to_string(info.param.hearts)) +
                                    "_hearts";
                         });

TEST_F(MainMenuTest, AGameWithoutAWholeQuestionIsNotOpened) {
    setHearts(3);
    store()->getGuessWordsMap().clear();
    // The manager is destroyed after the map is emptied and then built anew, so it cannot go on
    // with questions it had read before.
    GuessWordManager::destroyInstance();
    GuessWordManager::getInstance()->Initialize();
    // The bird game is tested with a list that is short but not empty: two entries do not make a
    // whole question.
    store()->getGuessBirdsMap().resize(2);
    for (int index : {0, 1}) {
        press(game(index));
        EXPECT_EQ(current(), VIEW_LAUNCH) << index;
        EXPECT_EQ(views()->GetCurrentPopup(), nullptr) << index;
    }
    _UserDetails details;
    ASSERT_TRUE(store()->getUserDetails(details));
    // A press that opens nothing must not cost a heart. The balance was 3 before both presses, so
    // neither the missing questions nor the popup check may have lowered it.
    EXPECT_EQ(details.Wheels, 3);
}

TEST_F(MainMenuTest, ABalanceChangeRefreshesOnlyTheValuesAlsoWhileHidden) {
    standIn(VIEW_QUEST, "quests");
    views()->switchView(VIEW_QUEST);
    // Cleared after the switch, so that the missing music call below speaks for the refresh alone
    // and not for the screen change.
    driver().audio().clearCalls();
    // The points are written without an event of their own. The hearts event that follows
    // refreshes both values.
    store()->setUserPoints(77);
    setHearts(3);
    EXPECT_EQ(menu()->getPointsLabel()->getString(), "77");
    EXPECT_TRUE(menu()->getHeartMarker(0)->isVisible());
    EXPECT_TRUE(driver().audio().callsOf("playBackgroundMusic").empty());
    EXPECT_FALSE(menu()->isVisible());
}

TEST_F(MainMenuTest, RefreshesReplaceTheHeartPulseInsteadOfPilingItUp) {
    // Two events and one showing make three refreshes in a row. If each added its own pulse, a
    // marker would run several actions instead of the one expected.
    setHearts(2);
    setHearts(2);
    show(VIEW_LAUNCH);
    for (int marker : {0, 1}) EXPECT_EQ(menu()->getHeartMarker(marker)->getNumberOfRunningActions(), 1u);
    standIn(VIEW_QUEST, "quests");
    views()->switchView(VIEW_QUEST);
    for (int marker : {0, 1}) {
        // Leaving the menu stops the pulse but does not hide the marker, since the hearts are
        // still there.
        EXPECT_FALSE(pulsing(marker));
        EXPECT_TRUE(menu()->getHeartMarker(marker)->isVisible());
    }
}

TEST_F(MainMenuTest, TheInviteCoinRunsFromTheFirstDayAndComesHomeWhenTheMenuIsLeft) {
    // Read before any animation has moved the coin, as this is the position it must return to.
    const engine::Vec2 home = menu()->getInviteCoin()->getPosition();
    EXPECT_FALSE(menu()->getInviteCoin()->isVisible());  // not on the install day
    driver().manualClock()->advance(24 * 3600);
    show(VIEW_LAUNCH);
    EXPECT_TRUE(menu()->isInviteAnimationRunning());
    EXPECT_TRUE(menu()->getInviteCoin()->isVisible());
    // Stops the coin between its ends, so that finding it at home afterwards shows that leaving
    // the menu put it there.
    driver().advance(0.3);  // part of the way
    standIn(VIEW_QUEST, "quests");
    views()->switchView(VIEW_QUEST);
    EXPECT_EQ(menu()->getInviteCoin()->getPosition(), home);
    EXPECT_FALSE(menu()->getInviteCoin()->isVisible());
    show(VIEW_LAUNCH);  // still running in this run, although the day's question now answers no
    EXPECT_TRUE(menu()->getInviteCoin()->isVisible());
}

TEST_F(MainMenuTest, FourElementsPopInAFifthOfASecondApartEachWithItsSound) {
    standIn(VIEW_QUEST, "quests");
    views()->switchView(VIEW_QUEST);
    // The elements are already at scale zero while the menu is hidden, so they do not flash at
    // full size when it is shown.
    for (engine::Node* element : menu()->getPopInElements()) EXPECT_FLOAT_EQ(element->getScale(), 0.0f);
    driver().audio().clearCalls();
    // Taken before the switch, so the frames count from the showing. A fifth of a second is 12
    // frames, and each pop gets one frame of tolerance on both sides: the first sound must be
    // absent at frame 11 and present at 13, the fourth absent at 47 and present at 49.
    const uint64_t start = frame();
    views()->switchView(VIEW_LAUNCH);
    auto popSounds = [&] { return driver().audio().callsOf("playEffect").size(); };
    for (int n = 1; n <= 4; ++n) {
        while (frame() - start < static_cast<uint64_t>(12 * n - 1)) driver().step();
        EXPECT_EQ(popSounds(), static_cast<std::size_t>(n - 1)) << n;
        while (frame() - start < static_cast<uint64_t>(12 * n + 1)) driver().step();
        EXPECT_EQ(popSounds(), static_cast<std::size_t>(n)) << n;
    }
    // The sound marks the start of a pop, so the last element still needs time to grow to full
    // scale.
    driver().advance(0.5);
    for (engine::Node* element : menu()->getPopInElements()) EXPECT_FLOAT_EQ(element->getScale(), 1.0f);
}

TEST_F(MainMenuTest, BackAsksWhetherToCloseTheGame) {
    driver().back();
    auto* message = static_cast<MessagePopupView*>(views()->GetView(POPUP_MESSAGE));
    EXPECT_EQ(views()->GetCurrentPopup(), message);
    EXPECT_EQ(message->getTitle(), "Exit Lexavine");
    // The question lies over the menu as a popup, so Back by itself leaves the current view
    // unchanged.
    EXPECT_EQ(current(), VIEW_LAUNCH);
}

}  // namespace

namespace {

// A balance change while another screen is shown shows the hearts but starts no pulse; the menu's showing does.
TEST_F(MainMenuTest, TheHeartPulseRunsOnlyWhileTheMenuIsShown) {
    standIn(VIEW_QUEST, "quests");
    views()->switchView(VIEW_QUEST);
    setHearts(2);
    for (int marker : {0, 1}) {
        EXPECT_TRUE(menu()->getHeartMarker(marker)->isVisible());
        EXPECT_FALSE(pulsing(marker));
    }
    show(VIEW_LAUNCH);
    for (int marker : {0, 1}) EXPECT_TRUE(pulsing(marker));
}

// Settings, then Manage My Data over them: Back closes the data page and the settings are current again, the
// next Back closes them, and only the one after that asks to exit.
TEST_F(MainMenuTest, BackWalksDownFromManageMyDataThroughTheSettings) {
    auto* settings = static_cast<SettingsPopupView*>(views()->GetView(POPUP_SETTINGS));
    BaseView* data = views()->GetView(POPUP_OPT_OUT);
    ASSERT_TRUE(views()->showPopupView(POPUP_SETTINGS));
    driver().advance(0.3);
    // Called on the open settings, so the data page is stacked over them. The first Back can then
    // uncover the settings instead of the bare menu.
    settings->menuCallbackManageData(nullptr);
    ASSERT_EQ(views()->GetCurrentPopup(), data);
    driver().back();
    EXPECT_FALSE(data->isVisible());
    EXPECT_EQ(views()->GetCurrentPopup(), settings);
    EXPECT_TRUE(settings->isVisible());
    driver().back();
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(views()->GetCurrentPopup(), nullptr);
    // Each Back may take only one step: the one that closes the settings must not bring up the
    // exit question as well.
    EXPECT_FALSE(views()->GetView(POPUP_MESSAGE)->isVisible());
    driver().back();
    EXPECT_EQ(views()->GetCurrentPopup(), views()->GetView(POPUP_MESSAGE));
    EXPECT_FALSE(settings->isVisible());
}

}  // namespace
