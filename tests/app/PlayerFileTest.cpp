// The desktop program over a player's file that cannot be opened: one line on stderr saying which file and that
// it is kept, a failed exit status at the end of the run, and the file left exactly as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PlayerFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lexavine-app-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Runs the program offscreen for a few frames on the test's writable folder; its exit status and its
    // stderr lines.
    int run(std::vector<std::string>& errorLines) {
        const std::string errors = (_dir / "stderr.txt").string();
        const std::string command = std::string("'") + LEXAVINE_APP_PROGRAM + "' --offscreen --frames 20 --writable '" +
                                    (_dir / "rw").string() + "/' >/dev/null 2>'" + errors + "'";
        int status = std::system(command.c_str());
        std::istringstream lines(readFile(errors));
        for (std::string line; std::getline(lines, line);) errorLines.push_back(line);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path db() const { return _dir / "rw" / "CDB.db"; }

    fs::path _dir;
};

TEST_F(PlayerFileTest, AnUnreadableFileEndsTheRunWithOneClearLine) {
    fs::create_directories(_dir / "rw");
    std::string noise(8192, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    std::ofstream(db(), std::ios::binary) << noise;

    std::vector<std::string> errors;
    EXPECT_EQ(run(errors), 1);
    ASSERT_FALSE(errors.empty());
    const std::string expected = "lexavine: the player's file " + db().string() +
                                 " cannot be opened (file is encrypted or is not a database); it is kept unchanged";
    EXPECT_EQ(errors.back(), expected);
    int mentions = 0;
    for (const std::string& line : errors) mentions += line.find("CDB.db") != std::string::npos;
    EXPECT_EQ(mentions, 2) << "the log line during the run and the program's own at its end";
    EXPECT_EQ(readFile(db()), noise);
}

TEST_F(PlayerFileTest, AHealthyFirstStartEndsWell) {
    std::vector<std::string> errors;
    EXPECT_EQ(run(errors), 0);
    for (const std::string& line : errors) EXPECT_EQ(line.find("CDB.db"), std::string::npos) << line;
    EXPECT_GT(fs::file_size(db()), 0u);
}

}  // namespace
