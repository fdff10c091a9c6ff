#pragma once
// A loaded headless game (fixture store, generated assets, every view created) for the UI-kit tests, with
// helpers to step to the next tick of a repeating timer and to read what the recording audio was asked.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/ProcessingManager.h"
#include "core/ViewManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "tests/core/GameTestSupport.h"

namespace uikittest {

class LoadedGameTest : public gametest::GameTest {
protected:
    explicit LoadedGameTest(engine::Size frame = engine::Size(1080, 1920)) : _frame(frame) {}
    void SetUp() override {
        GameTest::SetUp();
        ProcessingManager::destroyInstance();
        ASSERT_TRUE(launch(_frame));
        ASSERT_TRUE(finishLoading());
        // The login ends on the main menu: its pop-in and their sounds are over before a test starts.
        driver().advance(1.0);
        driver().audio().clearCalls();
    }
    void TearDown() override {
        GameTest::TearDown();
        ProcessingManager::destroyInstance();
    }

    engine::Scene* scene() const { return ViewManager::GetInstance()->GetScene(); }
    uint64_t frame() const { return engine::Director::getInstance()->getTotalFrames(); }
    // Hides every screen and popup, so test widgets added to the scene get the touches alone.
    void hideAllViews() {
        for (engine::Node* child : scene()->getChildren()) child->setVisible(false);
    }
    // Steps until pred holds; the number of frames stepped, or -1 after maxFrames.
    int stepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int n = 0; n <= maxFrames; ++n) {
            if (pred()) return n;
            if (n < maxFrames) driver().step();
        }
        return -1;
    }
    // Files (as passed) of the effects played since the last clearCalls.
    std::vector<std::string> playedEffects() {
        std::vector<std::string> files;
        for (const engine::AudioCall& call : driver().audio().callsOf("playEffect")) files.push_back(call.path);
        return files;
    }
    std::vector<std::string> playedMusic() {
        std::vector<std::string> files;
        for (const engine::AudioCall& call : driver().audio().callsOf("playBackgroundMusic")) files.push_back(call.path);
        return files;
    }

private:
    engine::Size _frame;
};

// The frame sizes of the four layout classes.
struct LayoutClass {
    const char* name;
    engine::Size frame;
};
inline const LayoutClass kLayoutClasses[] = {
    {"HD", engine::Size(1536, 2048)},
    {"SD", engine::Size(1200, 1920)},
    {"mid", engine::Size(640, 1136)},
    {"SSD", engine::Size(1125, 2436)},
};

inline void PrintTo(const LayoutClass& layout, std::ostream* out) { *out << layout.name; }

}  // namespace uikittest
