/*
 * Runs one JVM around a whole gtest run and gives the tests short calls into its static Java
 * controls. useJvm registers a JvmEnvironment, whose SetUp creates a temporary directory, keeps
 * its path in one shared string and starts the JVM with it; TearDown ends the JVM and deletes the
 * directory. writableDir and driverOptions read that same string, so they give an empty path until
 * SetUp has run. The journal and control helpers go through callStatic and need the running JVM,
 * while the file and log helpers are plain C++.
 */
#include "tests/services/JavaTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/jni/JvmHost.h"

namespace javatest {
namespace {
const char* kDesktop = "com/corvantel/desktop/Desktop";

// A function-local static is built on first use, so it is ready even when it is reached from
// another file's static initialiser.
std::string& dir() {
    static std::string d;
    return d;
}

class JvmEnvironment : public ::testing::Environment {
public:
    JvmEnvironment(std::string classPath, std::vector<std::string> options)
        : _classPath(std::move(classPath)), _options(std::move(options)) {}

    void SetUp() override {
        // mkdtemp writes the generated name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/lexavine-jni-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The trailing slash lets tests append a bare file name.
        dir() = std::string(pattern) + "/";
        // With zero delays a callback is due at once, which is what lets syncJava wait for it
        // without sleeping.
        std::vector<std::string> options{"-Xcheck:jni", "-Dlexavine.writable=" + dir(),
                                         "-Dlexavine.ads.loadDelayMs=0", "-Dlexavine.ads.showMs=0",
                                         "-Dlexavine.push.tokenDelayMs=0", "-Dlexavine.notifications.saveDelayMs=0"};
        options.insert(options.end(), _options.begin(), _options.end());
        ASSERT_TRUE(engine::JvmHost::create({_classPath, options}));
    }
    void TearDown() override {
        // The JVM goes first, so that no Java code still writes into the directory while it is
        // being removed.
        engine::JvmHost::destroy();
        std::string command = "rm -rf '" + dir() + "'";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << dir();
    }

private:
    std::string _classPath;
    std::vector<std::string> _options;
};

// A final newline adds no empty entry: "a\nb\n" gives two lines and an empty text gives none, so
// an empty journal compares equal to an empty list.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

void useJvm(const std::string& classPath, std::vector<std::string> options) {
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment(classPath, std::move(options)));
}

const std::string& writableDir() { return dir(); }

engine::testing::DriverOptions driverOptions() {
    engine::testing::DriverOptions options;
    options.writablePath = dir();
    return options;
}

std::vector<std::string> calls() { return splitLines(callStatic<std::string>(kDesktop, "calls", "()Ljava/lang/String;")); }

void clearCalls() { callStatic<void>(kDesktop, "clearCalls", "()V"); }

std::vector<std::string> callsStartingWith(const std::string& prefix) {
    std::vector<std::string> matching;
    for (const std::string& c : calls()) {
        // The comparison is tied to the start of the entry, and an entry shorter than the prefix
        // does not match.
        if (c.compare(0, prefix.size(), prefix) == 0) matching.push_back(c);
    }
    return matching;
}

void syncJava() { callStatic<void>(kDesktop, "sync", "()V"); }

void failNext(const std::string& method) { callStatic<void>(kDesktop, "failNext", "(Ljava/lang/String;)V", method); }

void setJavaProperty(const std::string& name, const std::string& value) {
    // System.setProperty returns the previous value, so the string form of callStatic has to match
    // the signature; the result is dropped.
    callStatic<std::string>("java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                            name, value);
}

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> readLines(const std::string& path) { return splitLines(readFile(path)); }

bool logContains(const std::vector<engine::LogEntry>& log, const std::string& text) {
    for (const engine::LogEntry& e : log) {
        if (e.text.find(text) != std::string::npos || e.tag.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace javatest
