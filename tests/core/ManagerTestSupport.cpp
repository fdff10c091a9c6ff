/*
 * Runs the app from launch to the end of loading at a clock time the test chooses, and reads or
 * writes stored facts through the game's own singletons. A test calls start first, because it
 * builds the driver that setClock works on; restart ends that run and goes through start again.
 */
#include "tests/core/ManagerTestSupport.h"

#include "core/ProcessingManager.h"
#include "data/DBRecords.h"
#include "data/LocalDBManager.h"
#include "data/PropertyManager.h"
#include "engine/base/Clock.h"

namespace gametest {

void ManagerTest::start(int64_t time) {
    makeDriver();
    // The clock is set between making the driver and launching, so the start-up steps already see
    // the test's time.
    setClock(time);
    ASSERT_TRUE(driver().launch(*_app));
    ASSERT_TRUE(finishLoading());
}

void ManagerTest::restart(int64_t time) {
    endRun();
    start(time);
}

void ManagerTest::setClock(int64_t time) { driver().manualClock()->set(time); }

int64_t ManagerTest::now() { return engine::clock().nowSeconds(); }

void ManagerTest::runQueue() { ProcessingManager::getInstance()->ProcessCommands(); }

void ManagerTest::setProperty(int row, int column, std::string text) {
    ASSERT_TRUE(PropertyManager::getInstance()->SetProperty(row, column, text));
}

std::string ManagerTest::property(int row, int column) {
    std::string text;
    // A fatal assertion needs a void function, so a failed read here is recorded and the test goes
    // on with whatever text holds.
    EXPECT_TRUE(PropertyManager::getInstance()->GetProperty(row, column, text));
    return text;
}

int ManagerTest::wheels() {
    _UserDetails details{};
    EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
    return details.Wheels;
}

int ManagerTest::coins() {
    _UserDetails details{};
    EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
    return details.Coins;
}

void ManagerTest::addUserCommand(int id, int type, int quantity, std::string data) {
    _UserGlobalCommand command;
    command.cmdId = id;
    command.cmdType = type;
    command.quantity = quantity;
    command.data = std::move(data);
    ASSERT_TRUE(LocalDBManager::getInstance()->insertUserCommand(command));
}

void ManagerTest::addGlobalCommand(int id, int type, std::string data) {
    _UserGlobalCommand command;
    command.cmdId = id;
    command.cmdType = type;
    command.data = std::move(data);
    ASSERT_TRUE(LocalDBManager::getInstance()->insertGlobalCommand(command));
}

}  // namespace gametest
