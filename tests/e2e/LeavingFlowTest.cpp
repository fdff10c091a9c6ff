// A button's delay does not outlive its screen, in the desktop program and in each layout class: from the first
// start's menu into the first puzzle, the bomb tapped and Back pressed 0.1 s later, inside the bomb's 0.2 s
// bounce. The level map shows, and from then on nothing is stored: the program's log has no store line after
// "view 17 shown", and its player file keeps every bomb.
#include <gtest/gtest.h>

#include <string>

#include "core/ViewManager.h"
#include "engine/scene/Menu.h"
#include "play/GameView.h"
#include "screens/LaunchView.h"
#include "tests/e2e/E2ePlay.h"

namespace {

using LeavingFlow = e2e::PlayTest;

TEST_P(LeavingFlow, TheBombTappedJustBeforeBackStoresNothing) {
    e2e::ScriptRecorder& r = recorder();
    const std::string shots = e2e::captureFolder("leaving", GetParam().name);
    ASSERT_TRUE(startAndAcceptConsent(shots));
    const e2e::PlayerState before = recordedState();
    ASSERT_GT(before.value("UserData.Bombs"), 0);

    ASSERT_TRUE(r.tap(menu()->getPlayMenu()->getChildren().at(0)));
    ASSERT_TRUE(r.waitUntil([&] { return puzzleShown(1); }, 12.0, 1.0));
    engine::Node* column = game()->getChildByTag(GameView::kTagLeftColumn);
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(r.tap(column->getChildByTag(GameView::kTagBomb)));
    r.wait(0.1);
    r.back();
    ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_LEVEL; }, 1.0, 0.0)) << current();
    r.wait(3.0);  // well past the bounce, the bomb's fuse and the reveal it would have run
    EXPECT_EQ(current(), VIEW_LEVEL);
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), nullptr);
    r.capture(shots + "map-after.png");

    const e2e::PlayerState expected = recordedState();
    EXPECT_EQ(expected.value("UserData.Bombs"), before.value("UserData.Bombs"));
    ASSERT_NO_FATAL_FAILURE(playInProgram(shots));
    const e2e::PlayerState stored = programState();
    EXPECT_EQ(stored.value("UserData.Bombs"), before.value("UserData.Bombs"));
    EXPECT_EQ(stored.value("UserData.Coins"), before.value("UserData.Coins"));
    EXPECT_EQ(e2e::differences(expected, stored), "");

    const std::string& log = outcome().err;
    const std::size_t left = log.find("view 17 shown");
    ASSERT_NE(left, std::string::npos) << log;
    const std::string after = log.substr(left);
    for (const char* line : {"stored ", "saved "}) EXPECT_EQ(after.find(line), std::string::npos) << after;
    expectCaptured(shots, {"map-after.png"});
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutClass, LeavingFlow, ::testing::ValuesIn(e2e::layoutClasses()),
                         e2e::layoutName);

}  // namespace
