// The badges screen and the badge popup on the headless game: the list of a player's badges, one more day and a
// badge won after a daily puzzle, the routes onward, taps on badges, the popup's celebration and its share.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/ToastMessageView.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "play/DailyPuzzleManager.h"
#include "play/LevelManager.h"
#include "rewards/BadgeView.h"
#include "rewards/BadgesPopupView.h"
#include "tests/core/LayoutCheck.h"
#include "tests/core/uikit/UikitTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

// Badge days needed in the fixture: 1, 2, 3, 5, then 7 for every later badge.
constexpr int kDaysOfBadge5 = 7;

// Fixture for the badges screen and its popup. Most tests follow one pattern: standAt() stores a
// state, show() lets the screen display it, the stored progress is changed behind the screen, and
// showAgain() makes the screen catch up while the test advances game time and checks each stage.
// The times in the tests count from that second showing.
class BadgeScreen : public uikittest::LoadedGameTest {
protected:
    // The frame size is a parameter so that BadgeLayout can run the same fixture in other frames.
    explicit BadgeScreen(engine::Size frame = engine::Size(1080, 1920)) : LoadedGameTest(frame) {}
    void SetUp() override {
        LoadedGameTest::SetUp();
        // A failed ASSERT in the base SetUp() only returns from that function, so the failure has
        // to be checked here before the views are used.
        if (HasFatalFailure()) return;
        views = ViewManager::GetInstance();
        // The screen leads on to the menu and the level map. Where the loaded game has no such
        // view, a recording one is registered so that the switch has a target.
        for (auto [type, name] : {std::pair<_viewtypes, const char*>{VIEW_LAUNCH, "menu"}, {VIEW_LEVEL, "map"}})
            if (!views->GetView(type)) views->RegisterView(type, gametest::makeRecordingView(name, journal));
        badges = static_cast<BadgeView*>(views->GetView(VIEW_BADGE));
        popup = static_cast<BadgesPopupView*>(views->GetView(POPUP_BADGES));
        ASSERT_NE(badges, nullptr);
        ASSERT_NE(popup, nullptr);
    }
    // The player works on `current` with `days` days, every badge before it won; the screen's rows are read again
    // as after a server update.
    void standAt(int current, int days) {
        // Badges below `current` are stored as won with their full number of days, and `current`
        // as not won with `days`. Later badges are not touched, so a second call can move the
        // player forward, as from 5 to 8, but would not take back badges already won.
        LocalDBManager* store = LocalDBManager::getInstance();
        for (int id = 1; id < current; ++id) {
            _BadgeData badge;
            ASSERT_TRUE(store->getBadgeData(id, badge));
            ASSERT_TRUE(store->setBadgeData(id, 1, badge.UnlockDays));
        }
        ASSERT_TRUE(store->setBadgeData(current, 0, days));
        ASSERT_TRUE(store->setCurrentBadgeAndDays(current, days));
        // The stored rows alone do not reach the list on display; this event makes the screen read
        // them again.
        EventFBLoginUpdatesAvailable updated;
        EventManager::FireEvent(updated);
    }
    void show() { ASSERT_TRUE(views->switchView(VIEW_BADGE)); }
    // Leaves for the menu, as the daily puzzle does, and comes back.
    void showAgain() {
        // The detour through another view is what makes the next switch a new showing of the
        // badges screen.
        ASSERT_TRUE(views->switchView(VIEW_LAUNCH));
        show();
    }
    // Looks among the row's direct children. Null means that either the row or the part is absent.
    engine::Node* rowPart(int id, int tag) { return badges->getRow(id) ? badges->getRow(id)->getChildByTag(tag) : nullptr; }
    engine::Node* buttonPart(int id, int tag) {
        return badges->getButton(id) ? badges->getButton(id)->getChildByTag(tag) : nullptr;
    }
    // The marker keeps a missing node distinguishable from a label with empty text.
    std::string text(engine::Node* node) { return node ? driver().textOf(node) : "<none>"; }
    // Gives -1 when the row has no bar, so that a removed bar is not mistaken for one at 0
    // percent.
    int barPercent(int id) {
        auto* bar = dynamic_cast<engine::ui::Slider*>(rowPart(id, BadgeView::kTagBar));
        return bar ? bar->getPercent() : -1;
    }
    // Waits up to 330 steps for a toast to show and gives an empty string if none does.
    std::string nextToastTitle() {
        auto* toast = static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
        if (stepUntil([&] { return toast->isShowing(); }, 330) < 0) return "";
        return toast->getTitleText();
    }

    ViewManager* views = nullptr;
    BadgeView* badges = nullptr;
    BadgesPopupView* popup = nullptr;
    gametest::Journal journal;
};

// Covers the three kinds of row: won (medal and picture), in progress (bar, day count and a hidden
// name) and locked (lock, no picture).
TEST_F(BadgeScreen, AFreshListShowsWonBadgesTheOneInProgressAndLockedOnes) {
    standAt(5, 2);
    show();
    for (int id = 1; id <= 4; ++id) {
        EXPECT_NE(rowPart(id, BadgeView::kTagMedal), nullptr) << id;
        EXPECT_NE(buttonPart(id, BadgeView::kTagPicture), nullptr) << id;
        EXPECT_EQ(buttonPart(id, BadgeView::kTagLock), nullptr) << id;
    }
    EXPECT_EQ(text(buttonPart(5, BadgeView::kTagName)), "???");
    // Two of seven days are 28.57 percent, and the bar holds the whole part.
    EXPECT_EQ(barPercent(5), 28);
    EXPECT_EQ(text(rowPart(5, BadgeView::kTagDays)), "2/7");
    EXPECT_EQ(rowPart(5, BadgeView::kTagMedal), nullptr);
    // Badges 6 and 7 directly follow the one in progress and 151 is far down the list, so both
    // near and distant rows are checked for the lock.
    for (int id : {6, 7, 151}) {
        EXPECT_NE(buttonPart(id, BadgeView::kTagLock), nullptr) << id;
        EXPECT_EQ(buttonPart(id, BadgeView::kTagPicture), nullptr) << id;
    }
    EXPECT_EQ(badges->getShownBadgeId(), 5);
    EXPECT_EQ(badges->getShownBadgeDays(), 2);
    ASSERT_NE(badges->getRings(), nullptr);
    // The rings are a child of the current badge's button, so they move with it and change parent
    // when the next badge starts.
    EXPECT_EQ(badges->getRings()->getParent(), badges->getButton(5));
    driver().advance(1.0);
    layoutcheck::expectCentredOn("rings", badges->getRings(), badges->getButton(5));
    EXPECT_EQ(driver().textOf(badges->getTitleLabel()), "Badges");
    EXPECT_EQ(driver().textOf(badges->getCoinLabel()), std::to_string(
        [] { _UserDetails d; LocalDBManager::getInstance()->getUserDetails(d); return d.Coins; }()));

    // Shown again without progress: the rings restart and nothing moves on.
    gametest::EventCounter<EventSublevelChanged> starts;
    showAgain();
    EXPECT_TRUE(badges->getRings()->isActive());
    // Longer than the 2.6 s within which a showing with progress moves on, so a wrongly started
    // route would have shown itself by now.
    driver().advance(4.0);
    EXPECT_EQ(starts.count, 0);
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_BADGE);
    EXPECT_EQ(barPercent(5), 28);
}

// Brackets each stage between two moments: the bar goes from 2/7 to 3/7 between 1.4 and 1.6 s, and
// the puzzle starts between 2.4 and 2.6 s.
TEST_F(BadgeScreen, OneMoreDayFillsTheBarThenStartsTheCurrentPuzzle) {
    standAt(5, 2);
    show();
    // The day is added in the store while the screen still shows 2, which gives the next showing a
    // difference to play out.
    DailyPuzzleManager::getInstance()->IncrementBadge();
    gametest::EventCounter<EventSublevelChanged> starts;
    showAgain();
    driver().advance(1.4);
    EXPECT_EQ(barPercent(5), 28);
    driver().advance(0.2);
    // Three of seven days are 42.86 percent, cut to 42.
    EXPECT_EQ(barPercent(5), 42);
    EXPECT_EQ(text(rowPart(5, BadgeView::kTagDays)), "3/7");
    EXPECT_EQ(badges->getShownBadgeDays(), 3);
    driver().advance(0.8);  // 2.4 s after the showing
    EXPECT_EQ(starts.count, 0);
    driver().advance(0.2);
    EXPECT_EQ(starts.count, 1);
    int level = 0, sublevel = 0, childlevel = 0;
    ASSERT_TRUE(LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel));
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_GAME);
}

TEST_F(BadgeScreen, AtTheEndOfTheContentOneMoreDayOpensTheLevelMap) {
    standAt(5, 2);
    show();
    ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(65, 316, 1500));
    // The level manager is initialized again so that it works from the position just stored.
    LevelManager::getInstance()->Initialize();
    DailyPuzzleManager::getInstance()->IncrementBadge();
    gametest::EventCounter<EventSublevelChanged> starts;
    showAgain();
    // The same moment at which the previous test finds the puzzle started; here the player lands
    // on the level map and no start event is sent.
    driver().advance(2.6);
    EXPECT_EQ(starts.count, 0);
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LEVEL);
}

TEST_F(BadgeScreen, ABadgeWonIsStampedTheNextStartsAndThePopupCelebratesIt) {
    // Six of seven days, so the single increment below completes the badge.
    standAt(5, kDaysOfBadge5 - 1);
    show();
    _BadgeData won;
    ASSERT_TRUE(LocalDBManager::getInstance()->getBadgeData(5, won));
    DailyPuzzleManager::getInstance()->IncrementBadge();
    gametest::EventCounter<EventShowBadge> shown;
    showAgain();
    driver().advance(1.6);
    EXPECT_EQ(barPercent(5), 100);
    EXPECT_EQ(rowPart(5, BadgeView::kTagDays), nullptr);
    // The screen already counts badge 6 as the shown one while row 5 is still being stamped.
    EXPECT_EQ(badges->getShownBadgeId(), 6);
    driver().advance(0.5);
    EXPECT_EQ(rowPart(5, BadgeView::kTagBar), nullptr);
    EXPECT_NE(rowPart(5, BadgeView::kTagMedal), nullptr);
    driver().advance(0.5);
    driver().advance(1.0);
    EXPECT_NE(buttonPart(5, BadgeView::kTagPicture), nullptr);
    EXPECT_EQ(buttonPart(6, BadgeView::kTagLock), nullptr);
    EXPECT_EQ(text(buttonPart(6, BadgeView::kTagName)), "???");
    EXPECT_EQ(barPercent(6), 0);
    // The newly opened badge starts empty, and the rings have moved over to its button.
    EXPECT_EQ(text(rowPart(6, BadgeView::kTagDays)), "0/7");
    EXPECT_EQ(badges->getRings()->getParent(), badges->getButton(6));
    // At 3.6 s both rows are finished but the popup is still to come; this pins the order of the
    // two.
    EXPECT_EQ(shown.count, 0);
    driver().advance(1.0);
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(views->GetCurrentPopup(), popup);
    EXPECT_EQ(popup->getBadgeId(), 5);
    EXPECT_EQ(driver().textOf(popup->getTitleLabel()), "New Badge");
    EXPECT_EQ(driver().textOf(popup->getNameLabel()), won.Name);
    EXPECT_TRUE(popup->getFirework(0)->isActive());
    // The effects are staggered: the first firework burns as soon as the popup opens, and the
    // confetti is checked a quarter of a second later.
    driver().advance(0.25);
    EXPECT_TRUE(popup->getFirework(1)->isActive() || popup->getConfetti(0)->isActive());
    EXPECT_TRUE(popup->getConfetti(0)->isActive());
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_BADGE);  // the road ends here, the popup open
}

// Several badges are won between two showings. The earlier ones, 5 and 6, are complete as soon as
// the screen appears, and only 7 goes through the timed celebration.
TEST_F(BadgeScreen, BadgesWonWhileAwayAreMarkedByNameAndOnlyTheLastIsCelebrated) {
    standAt(5, 2);
    show();
    standAt(8, 0);  // 5, 6 and 7 won since
    showAgain();
    // Checked before any time is advanced, so these rows must be finished by the showing itself
    // and not by a timer.
    for (int id : {5, 6}) {
        EXPECT_NE(rowPart(id, BadgeView::kTagMedal), nullptr) << id;
        EXPECT_EQ(rowPart(id, BadgeView::kTagBar), nullptr) << id;
        _BadgeData badge;
        ASSERT_TRUE(LocalDBManager::getInstance()->getBadgeData(id, badge));
        EXPECT_EQ(text(buttonPart(id, BadgeView::kTagName)), badge.Name) << id;
    }
    // A single celebration opens its popup within 4.6 s, so five seconds are enough for the one
    // that is expected.
    driver().advance(5.0);
    EXPECT_EQ(popup->getBadgeId(), 7);
    EXPECT_NE(buttonPart(7, BadgeView::kTagPicture), nullptr);
    EXPECT_EQ(text(rowPart(8, BadgeView::kTagDays)), "0/7");
}

// The same callback has three outcomes, taken in turn: a locked badge sends no event, the badge in
// progress answers with a toast, and a won badge opens the popup.
TEST_F(BadgeScreen, TapsOpenWonBadgesAndExplainTheOthers) {
    standAt(5, 2);
    show();
    gametest::EventCounter<EventShowBadge> shown;
    badges->menuCallbackOnSelectSubLevel(badges->getButton(151));
    EXPECT_EQ(shown.count, 0);
    badges->menuCallbackOnSelectSubLevel(badges->getButton(5));
    EXPECT_EQ(shown.count, 0);
    EXPECT_EQ(nextToastTitle(), "Badges");
    badges->menuCallbackOnSelectSubLevel(badges->getButton(2));
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(views->GetCurrentPopup(), popup);
    // A badge opened by a tap gets the plain title and the shine but no fireworks, unlike one that
    // has just been won.
    EXPECT_EQ(driver().textOf(popup->getTitleLabel()), "Badge");
    EXPECT_FALSE(popup->getFirework(0)->isActive());
    EXPECT_TRUE(popup->getShine()->isActive());
    views->closePopupView(POPUP_BADGES);
    // Closing the popup has to stop its particles as well, not only hide them.
    EXPECT_FALSE(popup->getShine()->isActive());
}

// The on-screen button and the Back key are separate inputs, so each is tried from a fresh
// showing.
TEST_F(BadgeScreen, TheBackButtonAndKeyLeadToTheMainMenu) {
    show();
    badges->menuCallbackOnBack(nullptr);
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LAUNCH);
    show();
    driver().back();
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LAUNCH);
}

// The event's second argument tells a badge just won from one opened by a tap. Showing the same
// badge both ways proves that the title and fireworks of the first showing do not linger into the
// second.
TEST_F(BadgeScreen, AReopenedPopupForTheSameBadgeByTapIsPlain) {
    EventShowBadge fresh(1, true);
    EventManager::FireEvent(fresh);
    ASSERT_TRUE(views->showPopupView(POPUP_BADGES));
    EXPECT_EQ(driver().textOf(popup->getTitleLabel()), "New Badge");
    EXPECT_TRUE(popup->getFirework(0)->isActive());
    views->closePopupView(POPUP_BADGES);
    driver().advance(2.0);
    EventShowBadge tapped(1, false);
    EventManager::FireEvent(tapped);
    ASSERT_TRUE(views->showPopupView(POPUP_BADGES));
    EXPECT_EQ(driver().textOf(popup->getTitleLabel()), "Badge");
    EXPECT_FALSE(popup->getFirework(0)->isActive());
    // A badge without a row keeps what is shown.
    EventShowBadge missing(999, false);
    // No popup call follows: the event alone must leave the name of badge 1 in place.
    EventManager::FireEvent(missing);
    EXPECT_EQ(driver().textOf(popup->getNameLabel()), "ANT");
}

// The share tries numbered file names in turn. Name 0 is occupied by a folder with something in
// it, which a plain file removal cannot clear, so the picture has to land under name 1.
TEST_F(BadgeScreen, TheShareCapturesIntoTheFirstFileThatCanBeHad) {
    // The first name is taken by a folder that cannot be removed as a file.
    std::filesystem::create_directories(writableDir() + "WordMeaning0.png/keep");
    EventShowBadge tapped(1, false);
    EventManager::FireEvent(tapped);
    ASSERT_TRUE(views->showPopupView(POPUP_BADGES));
    popup->menuCallbackNativeShare(nullptr);
    // The popup refuses to close while the picture is being taken, and allows it again once the
    // capture is over.
    EXPECT_FALSE(popup->getCanClosePopup());
    // At least one step is demanded, since the picture must not be reported ready within the call
    // that asked for it; ten steps are the limit.
    ASSERT_GE(stepUntil([&] { return !popup->getSharePicturePath().empty(); }, 10), 1);
    EXPECT_EQ(popup->getSharePicturePath(), writableDir() + "WordMeaning1.png");
    EXPECT_GE(stepUntil([&] { return popup->getCanClosePopup(); }, 10), 0);
    EXPECT_TRUE(std::filesystem::exists(writableDir() + "WordMeaning1.png"));
}

// Runs the fixture once per layout class. GoogleTest sets the parameter before it constructs the
// test, so GetParam() may be used in the constructor.
class BadgeLayout : public BadgeScreen, public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    BadgeLayout() : BadgeScreen(GetParam().frame) {}
};

TEST_P(BadgeLayout, TheTopBarTitleCoinsAndTheRowInProgressStandApart) {
    // Badge 3 needs three days, so with one day it is in progress and its row has both the bar and
    // the day count to measure.
    standAt(3, 1);
    show();
    // The bar at the top is checked without a container, whereas the row's parts below are also
    // measured against the row.
    layoutcheck::expectLaidOut({{"back", badges->getBackButton()},
                                {"settings", badges->getSettingsButton()},
                                {"title", badges->getTitleLabel()},
                                {"coins", badges->getCoinPlate()}});
    // The row in progress, scrolled to, lies inside the window with its parts apart.
    engine::Node* row = badges->getRow(3);
    ASSERT_NE(row, nullptr);
    layoutcheck::expectLaidOut({{"badge", badges->getButton(3)},
                                {"bar", rowPart(3, BadgeView::kTagBar)},
                                {"days", rowPart(3, BadgeView::kTagDays)}},
                               row);
}

// Uses a badge just won, the variant with the longer title and the celebration effects.
TEST_P(BadgeLayout, ThePopupsTitlePictureNameAndShareButtonInsideTheFrameApart) {
    EventShowBadge fresh(2, true);
    EventManager::FireEvent(fresh);
    ASSERT_TRUE(views->showPopupView(POPUP_BADGES));
    driver().advance(0.5);
    layoutcheck::expectLaidOut({{"title", popup->getTitleLabel()},
                                {"picture", popup->getPicture()},
                                {"name", popup->getNameLabel()},
                                {"share", popup->getShareButton()},
                                {"close", popup->getCloseButton()}},
                               popup->getFrame());
    // The picture's stars twinkle on the frame's plate, none past its edge.
    const engine::Rect frame = layoutcheck::worldBox(popup->getFrame());
    // The allowed area is the frame shrunk by the rim on all four sides, hence twice the rim off
    // each dimension: a 600 x 800 frame with a rim of 20 leaves 560 x 760.
    const float rim = PopupViewBase::frameRim(frame.size);
    layoutcheck::expectReachInside("shine", popup->getShine(),
                                   engine::Rect(frame.getMinX() + rim, frame.getMinY() + rim,
                                                frame.size.width - 2 * rim, frame.size.height - 2 * rim));
}

// Each layout test is repeated for every entry of kLayoutClasses.
INSTANTIATE_TEST_SUITE_P(Classes, BadgeLayout, ::testing::ValuesIn(uikittest::kLayoutClasses), paramnames::Printed());

}  // namespace

namespace {

// The badge popup is armed by the screen's celebration: leaving before it is due shows it over no other screen,
// and Back on the menu then asks to exit as usual.
TEST_F(BadgeScreen, LeavingBeforeTheBadgePopupIsDueShowsItNowhere) {
    standAt(5, kDaysOfBadge5 - 1);
    show();
    DailyPuzzleManager::getInstance()->IncrementBadge();
    gametest::EventCounter<EventShowBadge> shown;
    showAgain();
    driver().advance(3.0);  // the bar is full, the popup is due a second later
    driver().back();
    ASSERT_EQ(views->GetCurrentViewType(), VIEW_LAUNCH);
    // Six seconds in total since the showing, well past the 4.6 s at which the popup would have
    // been up, so a timer still running would have fired.
    driver().advance(3.0);
    EXPECT_EQ(shown.count, 0);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
    // Back on the menu must reach the exit question. If the badge popup had been left registered
    // as the current one, this press would have gone to it instead.
    driver().back();
    EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_MESSAGE));
    EXPECT_FALSE(popup->isVisible());
}

// A popup that a timer opened is the current one: Back closes it and does nothing else.
TEST_F(BadgeScreen, BackClosesTheBadgePopupThatTheCelebrationOpened) {
    standAt(5, kDaysOfBadge5 - 1);
    show();
    DailyPuzzleManager::getInstance()->IncrementBadge();
    showAgain();
    // Waits for the popup itself and not for a fixed time, so this test does not depend on the
    // exact length of the celebration.
    ASSERT_GE(stepUntil([&] { return popup->isVisible(); }, 600), 0);
    ASSERT_EQ(views->GetCurrentPopup(), popup);
    driver().back();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
    // One press has one effect: the popup is gone, the badges screen stays, and no exit question
    // appears.
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_BADGE);
    EXPECT_FALSE(views->GetView(POPUP_MESSAGE)->isVisible());
}

}  // namespace
