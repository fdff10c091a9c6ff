#pragma once
// A headless game for tests: a resource root made of the generated pictures, sheets, sounds and fonts with the
// small fixture database template, a fresh writable folder, the test passphrase, and a driver that launches
// GameApplication. Every game singleton is dropped between tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/EventManager.h"
#include "core/GameApplication.h"
#include "engine/testing/Driver.h"
#include "sqldb/Database.h"

class BaseView;

namespace gametest {

// Drops every singleton of the game (the next use starts fresh).
void resetGameSingletons();

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A driver of the frame size on this test's folders; the application is not launched yet.
    engine::testing::Driver& makeDriver(engine::Size frame = engine::Size(1080, 1920));
    // makeDriver, then launch.
    bool launch(engine::Size frame = engine::Size(1080, 1920));
    // Steps until the loading view ran its last step (the login routing); false after 60 frames. The consent
    // notice of a first start is closed unless the test keeps it.
    bool finishLoading();
    void keepConsentNotice() { _keepConsent = true; }
    // Ends this run (scene, singletons) while keeping the folders, so the next launch is a later start.
    void endRun();

    // Stores a login type as if an earlier run had chosen it (the store must be open).
    void storeLoginType(_enumClientLoginType type);
    void setConnection(bool online);

    // A statement on the player's file through a connection of the test's own, keyed with the test passphrase
    // (an open the key does not unlock fails the test), as an earlier run or the content tool would leave it.
    void execOnPlayerFile(const std::string& sql, const std::vector<sqldb::Value>& values = {});
    // The rows of a query on the player's file, read the same way: columns joined by ",", each row ended by ";".
    std::string playerFileRows(const std::string& sql);

    std::string writableDir() const { return _dir + "/writable/"; }
    std::string resourceDir() const { return _dir + "/res/"; }

    engine::testing::Driver& driver() { return *_driver; }
    std::unique_ptr<engine::testing::Driver> _driver;
    std::unique_ptr<GameApplication> _app;
    std::string _dir;
    bool _keepConsent = false;
};

// Records, in order, the names handed to note(); for handler-order checks.
struct Journal {
    std::vector<std::string> entries;
    void note(const std::string& entry) { entries.push_back(entry); }
};

// Counts firings of one event class while alive.
template <class E>
class EventCounter {
public:
    EventCounter() { EventManager::RegisterForEvent(this, &EventCounter::onEvent); }
    ~EventCounter() { EventManager::UnRegisterForEvent(this, &EventCounter::onEvent); }
    void onEvent(E*) { ++count; }
    int count = 0;
};

// A screen or popup that records the hooks ViewManager calls on it.
BaseView* makeRecordingView(const std::string& name, Journal& journal, bool popup = false);

}  // namespace gametest
