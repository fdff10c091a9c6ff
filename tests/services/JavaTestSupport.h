#pragma once
// Test helpers around the process's one JVM: start it with a class path and a fresh writable directory, drive our
// desktop Java classes through their static controls, and read their in-memory call journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/jni/Env.h"
#include "engine/testing/Driver.h"

namespace javatest {

// Registers a global environment that creates the JVM (class path, "-Xcheck:jni", -Dlexavine.writable=<fresh
// temp dir>, zero callback delays, then `options`) before the first test, and destroys it after the last.
void useJvm(const std::string& classPath, std::vector<std::string> options = {});
const std::string& writableDir();
// A driver on the test's writable directory.
engine::testing::DriverOptions driverOptions();

// Calls a static Java method; the test fails when it is missing. R: void, bool, int32_t or std::string.
template <class R, class... A>
R callStatic(const char* classPath, const char* name, const char* signature, const A&... args) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, classPath, name, signature)) {
        ADD_FAILURE() << "no static method " << classPath << "." << name << signature;
        return R();
    }
    engine::jni::Env env(info.env);
    auto cls = env.local(info.classID);
    if constexpr (std::is_void_v<R>) {
        env.callStaticVoidMethod(cls.get(), info.methodID, args...);
    } else if constexpr (std::is_same_v<R, bool>) {
        return env.callStaticBooleanMethod(cls.get(), info.methodID, args...);
    } else if constexpr (std::is_same_v<R, int32_t>) {
        return env.callStaticIntMethod(cls.get(), info.methodID, args...);
    } else {
        return env.callStaticStringMethod(cls.get(), info.methodID, args...);
    }
}

// The Java call journal, one "Class.Method|arg|arg" per entry.
std::vector<std::string> calls();
void clearCalls();
// Entries that start with the prefix.
std::vector<std::string> callsStartingWith(const std::string& prefix);
// Waits until the Java callback thread ran everything due (callbacks are then in the main-thread queue).
void syncJava();
// Makes the next call of a Java method ("Class.Method") throw.
void failNext(const std::string& method);
void setJavaProperty(const std::string& name, const std::string& value);
std::string readFile(const std::string& path);
std::vector<std::string> readLines(const std::string& path);
// Whether any log entry contains the text.
bool logContains(const std::vector<engine::LogEntry>& log, const std::string& text);

// A test on a fresh driver with an empty call journal; no Java callback outlives it.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { clearCalls(); }
    void TearDown() override { syncJava(); }
    engine::testing::Driver driver{driverOptions()};
};

}  // namespace javatest
