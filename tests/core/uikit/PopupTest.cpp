// The message popup with and without Yes/No, the wait popup's wand and dots, and the toast queue.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/MessagePopupView.h"
#include "core/ToastMessageView.h"
#include "core/WaitPopupView.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// Taps the middle of the spot where the popup's close button stands, shown or not.
void tapCloseButtonSpot(engine::testing::Driver& driver, PopupViewBase* popup) {
    // Works out a point in world coordinates and taps that, because tapNode does not tap a hidden
    // node. This way a test can show that a hidden button ignores a real touch.
    engine::Sprite* close = popup->getCloseButton();
    const engine::Size& size = close->getContentSize();
    driver.tap(close->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

class MessagePopupTest : public uikittest::LoadedGameTest {
protected:
    MessagePopupView* popup() {
        return static_cast<MessagePopupView*>(GlobalSettingManager::getInstance()->GetCustomMessagePopup());
    }
    // Index 0 is Yes and index 2 is No.
    engine::Node* button(int index) { return popup()->getButtonMenu()->getChildren().at(index); }
    void open() { ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_MESSAGE)); }
    // Needs both conditions: the popup object exists while closed too, so having the pointer says
    // nothing about its state.
    bool isOpen() { return popup()->isVisible() && ViewManager::GetInstance()->GetCurrentPopup() == popup(); }
};

TEST_F(MessagePopupTest, StartsHiddenWithItsInitialTexts) {
    ASSERT_NE(popup(), nullptr);
    // The settings manager and the view manager hand out the same object, so a fill through one is
    // seen through the other.
    EXPECT_EQ(ViewManager::GetInstance()->GetView(POPUP_MESSAGE), popup());
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(popup()->getTitle(), "OPT-OUT STEPS");
    EXPECT_EQ(popup()->getMessage(), "Test");
}

TEST_F(MessagePopupTest, EmptyTextsKeepThePreviousOnesAndTheCloseButtonFollowsTheFlag) {
    // An empty string means "leave this text as it is", while the flag takes effect in the same
    // call.
    popup()->SetParams("", "", false);
    EXPECT_EQ(popup()->getTitle(), "OPT-OUT STEPS");
    EXPECT_EQ(popup()->getMessage(), "Test");
    EXPECT_FALSE(popup()->getCloseButton()->isVisible());
    popup()->SetParams("Internet Connection", "No internet", true);
    // Title and message are judged separately: the empty title keeps "Internet Connection" while
    // the message changes to "Try again".
    popup()->SetParams("", "Try again", true);
    EXPECT_EQ(popup()->getTitle(), "Internet Connection");
    EXPECT_EQ(popup()->getMessage(), "Try again");
    EXPECT_TRUE(popup()->getCloseButton()->isVisible());
    EXPECT_FALSE(popup()->areButtonsShown());
    EXPECT_FALSE(popup()->isVisible());  // filling does not open it
}

TEST_F(MessagePopupTest, YesClosesThePopupBeforeItsCallbackRuns) {
    // Starts as true, so it can become false only if the callback really ran and found the popup
    // closed.
    bool openDuringYes = true;
    int yes = 0, no = 0;
    popup()->SetParams("Exit Lexavine", "Are you sure?", true,
                       [&] {
                           ++yes;
                           openDuringYes = isOpen();
                       },
                       [&] { ++no; });
    open();
    EXPECT_TRUE(popup()->areButtonsShown());
    driver().advance(0.3);  // the opening bounce
    ASSERT_TRUE(driver().tapNode(button(0)));
    // The click sound comes with the tap, but the callback does not: its count is still 0 here and
    // 1 after another 0.2 s.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sounds/sfx/click.mp3"});
    EXPECT_EQ(yes, 0);
    driver().advance(0.2);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(openDuringYes);
    EXPECT_FALSE(isOpen());
}

TEST_F(MessagePopupTest, NoRunsOnlyItsOwnCallbackAndACallbackMayOpenAnotherPopup) {
    int yes = 0;
    // The No callback refills and reopens the same popup. This works because the popup closes
    // before the callback runs; closing afterwards would shut the second question at once.
    popup()->SetParams("Facebook Logout", "Sure?", true, [&] { ++yes; }, [&] {
        popup()->SetParams("Second", "Question", true);
        ViewManager::GetInstance()->showPopupView(POPUP_MESSAGE);
    });
    open();
    driver().advance(0.3);
    ASSERT_TRUE(driver().tapNode(button(2)));
    driver().advance(0.3);
    EXPECT_EQ(yes, 0);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(popup()->getTitle(), "Second");
    // The second fill used three arguments, which takes the buttons of the first question away.
    EXPECT_FALSE(popup()->areButtonsShown());
}

// A callback that asks a follow-up question refills the popup with a new pair while it still runs; it must
// not be destroyed under its own feet.
std::weak_ptr<int> runningCallbackState;
// Kept outside the callback together with the weak pointer, so that both can be read even if the
// callback's own captures are gone. The weak pointer observes the captured state without keeping
// it alive.
bool stateAliveAfterRefill = false;

TEST_F(MessagePopupTest, ACallbackThatAsksAFollowUpQuestionOutlivesItsReplacement) {
    for (int index : {0, 2}) {  // Yes, No
        SCOPED_TRACE(index);
        // The value 1 has no meaning; the object is a marker for the life of the callback that
        // captures it.
        auto state = std::make_shared<int>(1);
        runningCallbackState = state;
        stateAliveAfterRefill = false;
        // Captures the marker by value and is then moved into SetParams, not copied, because a
        // copy left in this test would keep the marker alive and hide an early destruction.
        auto askAgain = [state] {
            MessagePopupView* popup =
                static_cast<MessagePopupView*>(GlobalSettingManager::getInstance()->GetCustomMessagePopup());
            // Replaces the stored pair while one of its members is still executing. Unless the
            // popup keeps the running callback alive on its own, its captures are destroyed by
            // this line.
            popup->SetParams("Second", "Really?", true, [] {}, [] {});
            ViewManager::GetInstance()->showPopupView(POPUP_MESSAGE);
            stateAliveAfterRefill = !runningCallbackState.expired();
        };
        if (index == 0)
            popup()->SetParams("First", "Sure?", true, std::move(askAgain), nullptr);
        else
            popup()->SetParams("First", "Sure?", true, nullptr, std::move(askAgain));
        state.reset();  // only the stored callback holds it now
        open();
        driver().advance(0.3);
        ASSERT_TRUE(driver().tapNode(button(index)));
        driver().advance(0.3);
        EXPECT_TRUE(stateAliveAfterRefill);
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(popup()->getTitle(), "Second");
        EXPECT_TRUE(popup()->areButtonsShown());
        // The round for No starts from a closed popup, as the one for Yes did.
        ViewManager::GetInstance()->closePopupView(POPUP_MESSAGE);
    }
}

TEST_F(MessagePopupTest, TheBackKeyAndTheCloseButtonCloseWithoutEitherCallback) {
    // Both callbacks raise the same counter, so a zero at the end rules out either one.
    int calls = 0;
    popup()->SetParams("Exit Lexavine", "Are you sure?", true, [&] { ++calls; }, [&] { ++calls; });
    open();
    driver().advance(0.3);
    driver().back();
    driver().advance(0.3);
    EXPECT_FALSE(isOpen());
    // Reopened without another fill: the callbacks are still stored, so the second way of closing
    // is tested under the same conditions as the back key.
    open();
    driver().advance(0.3);
    ASSERT_TRUE(driver().tapNode(popup()->getCloseButton()));
    driver().advance(0.3);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(calls, 0);
}

TEST_F(MessagePopupTest, AHiddenCloseButtonTakesNoTapAndAShownOneCloses) {
    popup()->SetParams("Internet Connection", "No internet", false);
    open();
    driver().advance(0.3);
    EXPECT_FALSE(popup()->isCloseButtonShown());
    tapCloseButtonSpot(driver(), popup());
    driver().advance(0.3);
    EXPECT_TRUE(isOpen());
    // Refills the popup while it is open. The texts stay and only the flag changes, so the same
    // spot that ignored the first tap now closes it.
    popup()->SetParams("", "", true);
    tapCloseButtonSpot(driver(), popup());
    driver().advance(0.3);
    EXPECT_FALSE(isOpen());
}

TEST_F(MessagePopupTest, AThreeArgumentFillAfterAFiveArgumentOneHidesTheButtonsAndKeepsTheCallbacks) {
    int yes = 0;
    popup()->SetParams("Q", "Sure?", true, [&] { ++yes; }, nullptr);
    // The short form hides the buttons but leaves the stored callbacks in place, so an old Yes
    // callback stays callable until a later fill replaces it.
    popup()->SetParams("Internet Connection", "No internet", false);
    EXPECT_FALSE(popup()->areButtonsShown());
    open();
    driver().advance(0.3);
    EXPECT_FALSE(driver().tapNode(button(0)));  // hidden: nothing to tap
    // The handler is called directly, as there is no visible button to tap. It runs the callback
    // kept from the first fill and closes the popup.
    popup()->menuCallClickYes(nullptr);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(isOpen());
    popup()->menuCallbackClickNo(nullptr);  // none stored: only closes
}

class WaitPopupTest : public uikittest::LoadedGameTest {
protected:
    WaitPopupView* popup() { return static_cast<WaitPopupView*>(ViewManager::GetInstance()->GetView(POPUP_WAIT)); }
    // Goes through the event rather than the popup's own methods, so the popup's registration for
    // it is tested as well.
    void show() {
        EventShowWait event;
        EventManager::FireEvent(event);
    }
    void hide() {
        EventHideWait event;
        EventManager::FireEvent(event);
    }
    // The dots counter lives for the whole process, so tests in one process see it where the last left it.
    static std::string after(const std::string& dots) { return dots == "..." ? "." : dots + "."; }
    // Takes one sample after each half second. To land on the ticks, call it right after showing
    // the popup or right after a tick.
    std::vector<std::string> dotsEveryHalfSecond(int ticks) {
        std::vector<std::string> seen;
        for (int n = 0; n < ticks; ++n) {
            driver().advance(0.5);
            seen.push_back(popup()->getDotsText());
        }
        return seen;
    }
};

TEST_F(WaitPopupTest, ShowsOnItsEventWithDotsCyclingEveryHalfSecond) {
    ASSERT_NE(popup(), nullptr);
    EXPECT_FALSE(popup()->isVisible());
    show();
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), popup());
    // Until the first tick three dots are shown, wherever the process-wide counter stands.
    EXPECT_EQ(popup()->getDotsText(), "...");
    driver().advance(0.45);
    EXPECT_EQ(popup()->getDotsText(), "...");
    tapCloseButtonSpot(driver(), popup());  // its close button is hidden: the tap closes nothing
    // Completes the first half second, so the text now comes from the counter. Its value is
    // unknown, and the expectations are built from it: after ".." come "...", "." and ".." again.
    driver().advance(0.05);
    std::string first = popup()->getDotsText();
    std::vector<std::string> expected{after(first), after(after(first)), after(after(after(first)))};
    EXPECT_EQ(dotsEveryHalfSecond(3), expected);
    // Three steps lead back to the start, which pins the length of the cycle.
    EXPECT_EQ(expected.back(), first);
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), popup());
}

TEST_F(WaitPopupTest, TheLoadingTextFollowsTheLoginType) {
    const std::pair<_enumClientLoginType, const char*> cases[] = {
        {LOGIN_FACEBOOK, "Loading FB"}, {LOGIN_GUEST, "Loading"}, {LOGIN_NONE, "Loading"}};
    for (const auto& c : cases) {
        // Set before the show, since the text is decided at that moment.
        GlobalSettingManager::getInstance()->SetLoginType(c.first);
        show();
        EXPECT_EQ(popup()->getLoadingText(), c.second);
        hide();
    }
}

TEST_F(WaitPopupTest, HidingStopsTheDotsAndTheWandAndTheNextShowGoesOnCounting) {
    show();
    driver().advance(1.0);
    const std::string last = popup()->getDotsText();
    hide();
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), nullptr);
    engine::Vec2 stopped = popup()->getStick()->getPosition();
    // Two seconds would bring four dots ticks and almost three laps. Four steps in a cycle of
    // three end on a different text, so a timer left running could not go unnoticed.
    driver().advance(2.0);
    EXPECT_EQ(popup()->getDotsText(), last);
    EXPECT_EQ(popup()->getStick()->getPosition(), stopped);
    // Checked besides the position, because a wand that still moved could happen to be at the same
    // place.
    EXPECT_EQ(popup()->getStick()->getNumberOfRunningActions(), 0u);
    show();
    // The counter is not reset by hiding: if the last text was "..", the next show ticks to "..."
    // and then ".".
    EXPECT_EQ(dotsEveryHalfSecond(2), (std::vector<std::string>{after(last), after(after(last))}));
}

TEST_F(WaitPopupTest, HidingWhenNotOpenStillStopsItsTimers) {
    hide();
    EXPECT_FALSE(popup()->isVisible());
    std::string dots = popup()->getDotsText();
    // Two ticks would fit into this second, and two steps in a cycle of three change the text.
    driver().advance(1.0);
    EXPECT_EQ(popup()->getDotsText(), dots);
}

TEST_F(WaitPopupTest, TheWandCirclesClockwiseOnceEvery0722Seconds) {
    show();
    const engine::Size frame = popup()->getFrameSize();
    const engine::Size stick = popup()->getStick()->getContentSize();
    // The path is an ellipse around a centre 5 units above the frame's middle. Its radii are half
    // the stick's width and half its height, so both come from the sprite's size.
    const float cx = frame.width / 2, cy = frame.height / 2 + 5;
    auto at = [&] { return popup()->getStick()->getPosition(); };
    const float slack = 0.1f * std::max(stick.width, stick.height);  // one frame is about eight steps
    // The waits add up to the lap: 0.183 s is about a quarter of 0.722, with 0.178 it makes 0.361
    // or half, and another 0.361 completes it.
    driver().advance(0.183);  // a quarter lap: clockwise from the rightmost point means the bottom
    EXPECT_NEAR(at().x, cx, slack);
    EXPECT_NEAR(at().y, cy - stick.height / 2, slack);
    driver().advance(0.178);  // half a lap: the leftmost point
    EXPECT_NEAR(at().x, cx - stick.width / 2, slack);
    EXPECT_NEAR(at().y, cy, slack);
    driver().advance(0.361);  // a full lap: back at the start
    EXPECT_NEAR(at().x, cx + stick.width / 2, slack);
    EXPECT_NEAR(at().y, cy, slack);
    EXPECT_EQ(popup()->getStick()->getChildren().size(), 3u);  // the sparkles ride along
}

class ToastTest : public uikittest::LoadedGameTest {
protected:
    ToastMessageView* toast() {
        return static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    }
    // Steps to the next frame in which the toast's visibility changes; that frame.
    uint64_t nextChange(int maxFrames = 200) {
        bool was = toast()->isVisible();
        // The default of 200 frames is more than the 150 between two toast ticks, so one change
        // fits in and a missing one fails the test.
        EXPECT_GE(stepUntil([&] { return toast()->isVisible() != was; }, maxFrames), 0);
        return frame();
    }
};

TEST_F(ToastTest, IsAChildOfTheSceneAboveTheViewsAndStartsHidden) {
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->getParent(), scene());
    EXPECT_EQ(scene()->getChildByTag(VIEW_TOAST), toast());
    EXPECT_EQ(toast()->getLocalZOrder(), 0);
    // The local order is plain 0, so the place as the scene's last child is checked as well.
    EXPECT_EQ(scene()->getChildren().back(), toast());
    engine::Size window = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(toast()->getPosition(), engine::Vec2(window.width / 2, window.height / 3));
    driver().advance(6);
    EXPECT_FALSE(toast()->isVisible());
}

TEST_F(ToastTest, QueuedNoticesShowOneTickEachWithAHiddenTickBetween) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->ShowToastMessage("One", "first");
    settings->ShowToastMessage("Two", "second");
    settings->ShowToastMessage("Three", "third");
    uint64_t shown = nextChange();
    EXPECT_EQ(toast()->getTitleText(), "One");
    EXPECT_EQ(toast()->getMessageText(), "first");
    std::vector<uint64_t> changes;
    std::vector<std::string> titles;
    // Five changes follow the first showing: "One" goes, "Two" comes and goes, "Three" comes and
    // goes. A title is noted only when the toast has become visible, so two are collected.
    for (int n = 0; n < 5; ++n) {
        changes.push_back(nextChange() - shown);
        if (toast()->isVisible()) titles.push_back(toast()->getTitleText());
    }
    EXPECT_EQ(changes, (std::vector<uint64_t>{150, 300, 450, 600, 750}));  // every 2.5 s
    EXPECT_EQ(titles, (std::vector<std::string>{"Two", "Three"}));
    // Four more toast ticks pass with an empty queue, and none of them brings a notice back.
    driver().advance(10);
    EXPECT_FALSE(toast()->isVisible());
}

TEST_F(ToastTest, NoticesWithAnEmptyTitleOrMessageAreRefused) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->ShowToastMessage("", "message");
    settings->ShowToastMessage("Title", "");
    driver().advance(6);
    EXPECT_FALSE(toast()->isVisible());
    // A complete notice is still accepted after the refused ones, so a refusal does not block the
    // queue.
    settings->ShowToastMessage("Title", "message");
    nextChange();
    EXPECT_TRUE(toast()->isVisible());
}

TEST_F(ToastTest, DisablingHidesTheNoticeAtOnceAndQueuedOnesWaitForEnabling) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->ShowToastMessage("One", "first");
    settings->ShowToastMessage("Two", "second");
    nextChange();
    ASSERT_TRUE(toast()->isVisible());
    settings->EnableToastMessage(false);
    EXPECT_FALSE(toast()->isVisible());
    // Four toast ticks pass while the toast is disabled, and "Two" has to stay in the queue
    // through all of them.
    driver().advance(10);
    EXPECT_FALSE(toast()->isVisible());
    settings->EnableToastMessage(true);
    nextChange();
    EXPECT_TRUE(toast()->isVisible());
    EXPECT_EQ(toast()->getTitleText(), "Two");  // "One" is not shown again
}

TEST_F(ToastTest, ANoticeShowsOverAnOpenPopup) {
    ViewManager::GetInstance()->showPopupView(POPUP_MESSAGE);
    GlobalSettingManager::getInstance()->ShowToastMessage("Reward", "10 Hints have been credited");
    nextChange();
    // Draws a frame with popup and toast both showing before the list of drawn nodes is taken.
    driver().step();
    auto drawn = driver().visibleNodes();
    // Gives a node's place in the drawn list, where a later node lies over an earlier one, or -1
    // if it was not drawn.
    auto index = [&](engine::Node* node) {
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i].node == node) return static_cast<int>(i);
        return -1;
    };
    auto* popup = static_cast<MessagePopupView*>(GlobalSettingManager::getInstance()->GetCustomMessagePopup());
    // Both nodes must be in the list first: a popup missing with -1 would let the comparison below
    // succeed without showing anything.
    ASSERT_GE(index(popup->getFrame()), 0);
    ASSERT_GE(index(toast()->getChildren().at(0)), 0);
    EXPECT_GT(index(toast()->getChildren().at(0)), index(popup->getFrame()));
}

}  // namespace
