// The consent notice, the opt-out page and the tracking popup, opened through the view registry over the JVM
// (the acceptance is logged to the Java analytics handler).
#include <gtest/gtest.h>

#include "core/CustomMenuItemSprite.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "data/PropertyManager.h"
#include "engine/base/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "play/GameView.h"
#include "services/ATTPopupView.h"
#include "services/ConsentPopupView.h"
#include "services/NotificationPopupView.h"
#include "services/OptOutPopupView.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/services/JavaTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// The comma expression calls useJvm for its effect while this constant is initialised, which puts
// the JVM setup ahead of the fixtures. The true after the comma merely gives the constant a value.
const bool kJvm = (javatest::useJvm(LEXAVINE_CLASSPATH), true);

// Starts the game at a fixed noon for each test, records opened addresses instead of showing them,
// and offers helpers to open a popup and read the calls that reached the Java handlers.
class PrivacyPopups : public gametest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        start(gametest::kNoon);
        // Answering true tells the application that the address was opened, while the test keeps
        // it for comparison in the order of the taps.
        engine::Application::getInstance()->setOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // Calls recorded during the start are dropped, so the logs a test reads come from its own
        // actions.
        javatest::clearCalls();
    }
    void TearDown() override {
        // Java work still under way is waited for while the game exists, before the base class
        // takes it down.
        javatest::syncJava();
        ManagerTest::TearDown();
    }
    // The cast is unchecked, so T must be the class registered for the given type; a wrong pair is
    // not noticed here. The short advance lets the opening finish before the test taps anything.
    template <class T>
    T* open(_viewtypes type) {
        // An ASSERT cannot be used in a function that returns a value, so a failed opening is
        // reported here and the helper goes on.
        EXPECT_TRUE(ViewManager::GetInstance()->showPopupView(type));
        driver().advance(0.3);
        return static_cast<T*>(ViewManager::GetInstance()->GetView(type));
    }
    BaseView* current() { return ViewManager::GetInstance()->GetCurrentPopup(); }
    std::string text(const char* key) { return LanguageManager::getInstance()->getLangString(key); }
    // The prefix takes in every one-parameter event, whatever its name. Comparing the result with
    // a single entry therefore also proves that no second such event was logged.
    Strings consentLogs() { return javatest::callsStartingWith("FirebaseEventsHandler.LogEventOneParam"); }
    Strings opened;
};

TEST_F(PrivacyPopups, TheDatabaseCountsAsNewOnTheFirstStartOnly) {
    // The main menu opens the consent notice when this start created the database.
    EXPECT_TRUE(LocalDBManager::getInstance()->IsFirstInstall());
    // The restart runs the game again on the same stored data one minute later, so the database is
    // found instead of created.
    restart(gametest::kNoon + 60);
    EXPECT_FALSE(LocalDBManager::getInstance()->IsFirstInstall());
}

TEST_F(PrivacyPopups, ConsentOkClosesAndLogsTheAcceptance) {
    auto* consent = open<ConsentPopupView>(POPUP_CONSENT);
    ASSERT_EQ(current(), consent);
    EXPECT_EQ(driver().textOf(consent->getHeading()), "Notice");
    // The two spaces before "Terms" are part of the compared text.
    EXPECT_EQ(consent->getMessage()->getPlainText(), "Tap OK to accept our  Terms of Service and Privacy Policy");
    EXPECT_FALSE(consent->getCloseButton()->isVisible());
    ASSERT_TRUE(driver().tapNode(consent->getOkButton()));
    driver().advance(0.3);
    EXPECT_EQ(current(), nullptr);
    EXPECT_FALSE(consent->isVisible());
    // The recorded calls are read after Java has caught up; without the wait the entry could still
    // be on its way.
    javatest::syncJava();
    EXPECT_EQ(consentLogs(), Strings{"FirebaseEventsHandler.LogEventOneParam|event_consent_accepted|consent|0"});
}

TEST_F(PrivacyPopups, TheBackKeyClosesTheConsentWithoutTheEvent) {
    auto* consent = open<ConsentPopupView>(POPUP_CONSENT);
    driver().back();
    driver().advance(0.1);
    EXPECT_EQ(current(), nullptr);
    EXPECT_FALSE(consent->isVisible());
    // Without this wait an empty list could simply mean that a call had not arrived yet.
    javatest::syncJava();
    EXPECT_TRUE(consentLogs().empty());
}

TEST_F(PrivacyPopups, TheConsentLinksOpenTheirPagesAndOtherTapsDoNothing) {
    auto* consent = open<ConsentPopupView>(POPUP_CONSENT);
    engine::ui::RichText* message = consent->getMessage();
    // Kept to show at the end that no tap went through the popup and changed the screen beneath
    // it.
    const _viewtypes screen = ViewManager::GetInstance()->GetCurrentViewType();
    // A link may wrap into several areas: each is tapped at its centre.
    const auto links = message->getLinkAreas();
    // Two links give at least two areas, and more when one wraps. That is why the pages are
    // checked on the first and last entry and not by a fixed index.
    ASSERT_GE(links.size(), 2u);
    Strings hrefs;
    for (const auto& link : links) {
        hrefs.push_back(link.href);
        // The area's rectangle is in the message's own coordinates, while the driver taps in world
        // coordinates. A link wrapped into two areas is tapped twice and so appears twice in both
        // lists.
        driver().tap(message->convertToWorldSpace(engine::Vec2(link.rect.getMidX(), link.rect.getMidY())));
        driver().step();
    }
    const std::string host = LEXAVINE_WEB_HOST;
    EXPECT_EQ(opened, hrefs);
    EXPECT_EQ(hrefs.front(), host + "/termservice/index.html");
    EXPECT_EQ(hrefs.back(), host + "/privacy/index.html");
    // The plain start of the text and a point off the popup: taken by the popup, nothing opens or changes.
    const size_t before = opened.size();
    // Heights count upward, so two units below the full height lies just inside the top edge,
    // where the unlinked words begin.
    driver().tap(message->convertToWorldSpace(engine::Vec2(2, message->getContentSize().height - 2)));
    driver().tap(engine::Vec2(5, 5));
    driver().advance(0.3);
    EXPECT_EQ(opened.size(), before);
    EXPECT_EQ(current(), consent);
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), screen);
}

TEST_F(PrivacyPopups, TheOptOutPageShowsItsParagraphsTheSameEachTime) {
    // The second pass catches state left over from the first: paragraphs added again on opening
    // would give ten instead of five.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        auto* page = open<OptOutPopupView>(POPUP_OPT_OUT);
        ASSERT_EQ(current(), page);
        EXPECT_EQ(driver().textOf(page->getHeading()), "OPT-OUT STEPS");
        EXPECT_EQ(driver().textOf(page->getSubheading()), "Internet-Based Advertising");
        const char* keys[] = {"optout_internet_adv_msg1", "optout_internet_adv_msg2_android",
                              "optout_internet_adv_msg3", "optout_internet_adv_msg4", "optout_internet_adv_msg5"};
        // An ASSERT, because the loop and the lines after it index the paragraphs up to 4.
        ASSERT_EQ(page->getParagraphs().size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(driver().textOf(page->getParagraphs()[i]), text(keys[i]));
        // The two outside opt-out hosts are named as plain text, not links.
        const std::string third = driver().textOf(page->getParagraphs()[2]);
        // The other texts are compared with the language table, but this sentence is spelled out,
        // so a wrong host in the table itself would be noticed.
        EXPECT_NE(third.find(std::string("please visit ") + LEXAVINE_ADCHOICES_HOST + " and/or " +
                             LEXAVINE_AD_OPTOUT_HOST + "."),
                  std::string::npos);
        // Going through Node makes this a run-time question about the actual object. Null means
        // the paragraph is no RichText and so has no link areas to open.
        EXPECT_EQ(dynamic_cast<engine::ui::RichText*>(static_cast<engine::Node*>(page->getParagraphs()[2])), nullptr);
        ASSERT_TRUE(driver().tapNode(page->getCloseButton()));
        driver().advance(0.3);
        EXPECT_EQ(current(), nullptr);
    }
    // Covers both openings, since the list is not cleared between them.
    EXPECT_TRUE(opened.empty());
}

TEST_F(PrivacyPopups, ContinueClosesTheTrackingPopup) {
    const _viewtypes screen = ViewManager::GetInstance()->GetCurrentViewType();
    auto* att = open<ATTPopupView>(POPUP_ATT);
    ASSERT_EQ(current(), att);
    EXPECT_EQ(driver().textOf(att->getHeading()), "ATT Setting");
    EXPECT_EQ(driver().textOf(att->getMessage()), text("att_message"));
    ASSERT_TRUE(driver().tapNode(att->getContinueButton()));
    driver().advance(0.3);
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), screen);
    javatest::syncJava();
    // Unlike the consent notice, this popup closes without logging a one-parameter event.
    EXPECT_TRUE(javatest::callsStartingWith("FirebaseEventsHandler.LogEventOneParam").empty());
}

TEST_F(PrivacyPopups, TheUnplacedCancelOfTheTrackingPopupClosesItLikeContinue) {
    auto* att = open<ATTPopupView>(POPUP_ATT);
    engine::MenuItem* cancel = att->getCancelButton();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->getParent(), nullptr);  // built and kept, never shown
    // The label is looked for in the button's own subtree, which can be dumped although the button
    // hangs in no scene.
    EXPECT_NE(driver().dumpTree(cancel).find("Cancel"), std::string::npos);
    // Out of the scene its bounce never runs, so its callback is run as the bounce's end would run it.
    static_cast<CustomMenuItemSprite*>(cancel)->onPeformedUserActions();
    driver().advance(0.3);
    EXPECT_EQ(current(), nullptr);
    EXPECT_FALSE(att->isVisible());
}

// The game screen's notification prompt: it remembers the asking, then opens popup 26, whose two buttons close it
// and log their answer; OK also plans the reminders again.
struct ReminderAnswer {
    // Name of the node to tap inside the popup; it also becomes the suffix of the test's name.
    const char* button;
    // The whole recorded call, with the method first and its arguments after it, separated by
    // bars.
    const char* log;
    // Whether the answer must lead to at least one reminder being created on the Java side.
    bool plansReminders;
};

// Runs the shared fixture once for each answer, so both buttons go through the same steps from a
// fresh start.
class ReminderPopup : public PrivacyPopups, public ::testing::WithParamInterface<ReminderAnswer> {};

TEST_P(ReminderPopup, EachButtonClosesAndLogsItsAnswer) {
    auto* game = static_cast<GameView*>(ViewManager::GetInstance()->GetView(VIEW_GAME));
    ASSERT_NE(game, nullptr);
    // The wait comes before the clearing; in the other order a call from the start could arrive
    // late and be counted as the popup's.
    javatest::syncJava();
    javatest::clearCalls();
    game->OnShowNotificationEnablePopup();
    driver().advance(0.3);
    auto* popup = static_cast<NotificationPopupView*>(ViewManager::GetInstance()->GetView(POPUP_NOTIFICATION));
    ASSERT_EQ(current(), popup);
    std::string asked;
    // The mark is read while the popup is still open, which shows that it is stored on asking and
    // does not depend on the answer.
    ASSERT_TRUE(PropertyManager::getInstance()->GetProperty(1, 3, asked));
    EXPECT_EQ(asked, "1");
    ASSERT_TRUE(driver().tapNode(driver().findByName(GetParam().button, popup)));
    driver().advance(0.3);
    EXPECT_EQ(current(), nullptr);
    EXPECT_FALSE(popup->isVisible());
    javatest::syncJava();
    // The helper matches by method and not by event name, so it serves this popup's events too.
    EXPECT_EQ(consentLogs(), Strings{GetParam().log});
    // This start made the player's file, so a new plan schedules a series of reminders again.
    EXPECT_EQ(!javatest::callsStartingWith("AndroidNotification.AndroidNotificationCreate").empty(),
              GetParam().plansReminders);
}

// The last argument names each run after its button, which works because googletest accepts
// letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ReminderPopup,
    ::testing::Values(
        ReminderAnswer{"ok", "FirebaseEventsHandler.LogEventOneParam|event_notifications_accepted|accept|0", true},
        ReminderAnswer{"cancel", "FirebaseEventsHandler.LogEventOneParam|event_notifications_cancelled|close|0", false}),
    [](const ::testing::TestParamInfo<ReminderAnswer>& info) { return std::string(info.param.button); });

}  // namespace
