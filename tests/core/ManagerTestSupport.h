#pragma once
// Shared by the tests of the managers that the start-up steps and login handlers start: launches at a fixed
// local time, stored facts written as an earlier run would leave them, and a reminder store that records.
#include <functional>
#include <string>
#include <vector>

#include "core/BasePopupView.h"
#include "services/LocalNotificationManager.h"
#include "tests/core/GameTestSupport.h"

namespace gametest {

// Local noon of 2026-03-10 (tests run in UTC).
inline constexpr int64_t kNoon = 1773144000;
inline constexpr int64_t kDay = 86400;

class ManagerTest : public GameTest {
protected:
    // Launches at the given time and runs the loading steps to their end (login included).
    void start(int64_t now);
    // Ends the run and starts a later one at the given time.
    void restart(int64_t now);
    void setClock(int64_t now);
    int64_t now();
    // Runs the command queue once, as its 5-second tick does.
    void runQueue();
    void setProperty(int row, int column, std::string text);
    std::string property(int row, int column);
    int wheels();
    int coins();
    void addUserCommand(int id, int type, int quantity, std::string data = "");
    void addGlobalCommand(int id, int type, std::string data = "");
};

// A popup stand-in that counts its openings and runs a probe as it opens (to see what ran before it).
class ProbePopup : public BasePopupView {
public:
    explicit ProbePopup(std::function<void()> probe = {}) : _probe(std::move(probe)) {}
    bool init() override {
        _frameStyle = 0;
        return BasePopupView::init();
    }
    void Initialize() override {
        ++opened;
        if (_probe) _probe();
        PopupViewBase::Initialize();
    }
    int opened = 0;

private:
    std::function<void()> _probe;
};

// Records what the reminder plan hands to the notification side; a lookup finds only what it was told to.
class RecordingReminders : public LocalNotificationManager::ReminderStore {
public:
    RecordingReminders() { LocalNotificationManager::SetReminderStore(this); }
    ~RecordingReminders() override { LocalNotificationManager::SetReminderStore(nullptr); }
    void Create(const Notifications::NotificationItemInfo& item) override { created.push_back(item); }
    bool Remove(const std::string& identifier) override {
        removed.push_back(identifier);
        return true;
    }
    void CheckPresent(const std::string& identifier) override {
        looked.push_back(identifier);
        if (!present) LocalNotificationManager::getInstance()->CreateNewLocalNotifications();
    }

    std::vector<Notifications::NotificationItemInfo> created;
    std::vector<std::string> removed, looked;
    bool present = false;
};

}  // namespace gametest
