/*
 * Exercises the file layer against real files in a scratch directory that the fixture creates and
 * removes for each test. The tests put files below the resource root or elsewhere in the scratch
 * directory, change the search paths, and compare the resolved paths, contents and log entries.
 * Lookups go through a list of search paths, then the root, and answers are cached, so several
 * tests ask twice with a change in between. The last test needs no files, as it judges names by
 * their text alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/base/Log.h"
#include "tests/engine/io/IoTestSupport.h"

namespace engine::testio {
namespace {

class FileUtilsTest : public ScratchTest {};

// The same name exists in several places with the same content, so only the returned path tells
// which candidate won.
TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderBeforeTheRoot) {
    put("res/a/x.txt");
    put("res/b/x.txt");
    put("res/x.txt");
    put("abs/x.txt");
    put("res/b/only-b.txt");
    // Relative search paths count from the resource root, with or without a trailing slash, while
    // an absolute one is used as it stands. A missing directory is passed over: {"missing", "a"}
    // still finds res/a/x.txt.
    struct Case {
        std::vector<std::string> paths;
        std::string name, expected;  // expected relative to the scratch dir; "" = not found
    } cases[] = {
        {{"a", "b"}, "x.txt", "res/a/x.txt"},
        {{"b", "a"}, "x.txt", "res/b/x.txt"},
        {{"b/", "a/"}, "x.txt", "res/b/x.txt"},
        {{}, "x.txt", "res/x.txt"},
        {{"missing", "a"}, "x.txt", "res/a/x.txt"},
        {{dir + "abs", "a"}, "x.txt", "abs/x.txt"},
        {{"a", "b"}, "only-b.txt", "res/b/only-b.txt"},
        {{"a"}, "only-b.txt", ""},
        {{"a"}, "b/only-b.txt", "res/b/only-b.txt"},  // the root itself comes last
        {{"a", "b"}, "nowhere.txt", ""},
    };
    for (const auto& c : cases) {
        // Each round replaces the whole list, so no path from the previous case takes part in the
        // lookup.
        files()->setSearchPaths(c.paths);
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.expected.empty() ? "" : dir + c.expected)
            << c.name << " with " << c.paths.size() << " paths";
        EXPECT_EQ(files()->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, SetSearchPathsReplacesTheListAndForgetsEarlierAnswers) {
    put("res/a/x.txt");
    put("res/b/x.txt");
    files()->setSearchPaths({"b"});
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), dir + "res/b/x.txt");  // now cached
    // res/b/x.txt still exists, so checking that a cached file is there would not be enough. The
    // cache has to be dropped when the list changes.
    files()->setSearchPaths({"a"});
    EXPECT_EQ(files()->getSearchPaths(), std::vector<std::string>{"a"});
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), dir + "res/a/x.txt");
}

TEST_F(FileUtilsTest, AddSearchPathAtFrontOrBack) {
    put("res/a/x.txt");
    put("res/b/x.txt");
    files()->setSearchPaths({"a"});
    files()->addSearchPath("b");
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), dir + "res/a/x.txt");
    // A path already in the list is added again rather than moved, which gives b, a, b. The answer
    // cached two lines above must go as well, or x.txt would still come from a.
    files()->addSearchPath("b", true);
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), dir + "res/b/x.txt");
}

TEST_F(FileUtilsTest, CachedAnswerOfARemovedFileIsLookedUpAgain) {
    put("res/a/x.txt");
    put("res/b/x.txt");
    files()->setSearchPaths({"a", "b"});
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), dir + "res/a/x.txt");
    // The search paths stay the same here, so the lookup itself has to notice that the cached path
    // is gone and go on to b.
    ASSERT_TRUE(files()->removeFile(dir + "res/a/x.txt"));
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), dir + "res/b/x.txt");
}

TEST_F(FileUtilsTest, NamesWithBlanksAndAbsoluteNames) {
    put("res/fonts/Marker Felt.ttf", "font");
    EXPECT_EQ(files()->fullPathForFilename("fonts/Marker Felt.ttf"), dir + "res/fonts/Marker Felt.ttf");
    EXPECT_EQ(files()->getStringFromFile("fonts/Marker Felt.ttf"), "font");
    EXPECT_EQ(files()->fullPathForFilename(dir + "res/fonts/Marker Felt.ttf"), dir + "res/fonts/Marker Felt.ttf");
    EXPECT_EQ(files()->fullPathForFilename("/no/such/file"), "/no/such/file");  // as given
    EXPECT_EQ(files()->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, ResourceRootAndWritablePathEndWithSlash) {
    // The fixture passes "res" and "writable" without a slash; the getters add it, so callers can
    // append a name directly.
    EXPECT_EQ(files()->getDefaultResourceRootPath(), dir + "res/");
    std::string writable = files()->getWritablePath();
    EXPECT_EQ(writable, dir + "writable/");
    EXPECT_TRUE(std::filesystem::is_directory(writable));  // created when asked for
    // A path that already ends with a slash does not get a second one.
    files()->setWritablePath(dir + "other/");
    EXPECT_EQ(files()->getWritablePath(), dir + "other/");
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (dir + "xdg").c_str(), 1);
    // The fixture gave this instance an explicit writable path. Only a new instance falls back to
    // the environment.
    FileUtils::destroyInstance();
    EXPECT_EQ(files()->getWritablePath(), dir + "xdg/lexavine/");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "xdg/lexavine"));
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this restore. An
    // unset variable is removed again rather than left empty.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(FileUtilsTest, WriteTruncatesAndReadsBackBytesExactly) {
    std::string path = dir + "data.bin";
    // Zero bytes, 255, line feed and carriage return show that nothing stops at a NUL or
    // translates line ends.
    const unsigned char bytes[] = {0, 1, 2, 255, 0, 10, 13};
    ASSERT_TRUE(files()->writeDataToFile(Data(bytes, sizeof bytes), path));
    Data back = files()->getDataFromFile(path);
    EXPECT_EQ(back, Data(bytes, sizeof bytes));
    EXPECT_EQ(files()->getFileSize(path), 7);
    // Two bytes over an existing seven: without truncation the size would stay 7 and old bytes
    // would follow "ab".
    ASSERT_TRUE(files()->writeStringToFile("ab", path));
    EXPECT_EQ(files()->getStringFromFile(path), "ab");
    EXPECT_EQ(files()->getFileSize(path), 2);
    ASSERT_TRUE(files()->writeStringToFile("", path));
    EXPECT_TRUE(files()->isFileExist(path));
    EXPECT_EQ(files()->getFileSize(path), 0);
    // No temporary file with this suffix may be left beside the target after the writes.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST_F(FileUtilsTest, FailuresAnswerEmptyAndLogOneLineNamingTheFile) {
    put("adir/inside.txt");
    // The calls run in order on one scratch tree. As they all fail, adir and inside.txt stay in
    // place for the later cases.
    struct Case {
        const char* what;
        std::function<bool()> call;  // true when the answer is the failure value
        std::string named;
    } cases[] = {
        {"read missing", [&] { return files()->getDataFromFile(dir + "missing.bin").isNull(); }, "missing.bin"},
        {"read relative", [&] { return files()->getStringFromFile("nothere.txt").empty(); }, "nothere.txt"},
        {"read a directory", [&] { return files()->getStringFromFile(dir + "adir").empty(); }, "adir"},
        {"size", [&] { return files()->getFileSize(dir + "missing.bin") == -1; }, "missing.bin"},
        {"write no parent", [&] { return !files()->writeStringToFile("x", dir + "no/dir/f.txt"); }, "no/dir/f.txt"},
        {"write a directory", [&] { return !files()->writeStringToFile("x", dir + "adir"); }, "adir"},
        {"remove missing", [&] { return !files()->removeFile(dir + "gone.txt"); }, "gone.txt"},
        {"remove dir as file", [&] { return !files()->removeFile(dir + "adir"); }, "adir"},
        {"remove missing dir", [&] { return !files()->removeDirectory(dir + "nodir"); }, "nodir"},
        {"rename missing", [&] { return !files()->renameFile(dir + "gone.txt", dir + "new.txt"); }, "gone.txt"},
        {"copy missing", [&] { return !files()->copyFile(dir + "gone.txt", dir + "new.txt"); }, "gone.txt"},
        {"dir over a file", [&] { return !files()->createDirectory(dir + "adir/inside.txt/sub"); }, "inside.txt"},
        {"list missing", [&] { return files()->listFiles(dir + "nodir").empty(); }, "nodir"},
    };
    for (const auto& c : cases) {
        // A new capture per case keeps the entries of one call from being counted for the next.
        Log::Capture capture;
        EXPECT_TRUE(c.call()) << c.what;
        // Fatal on purpose, since the lines below index the first entry.
        ASSERT_EQ(capture.entries().size(), 1u) << c.what;
        EXPECT_EQ(capture.count(c.named), 1u) << c.what << ": " << capture.entries()[0].text;
        EXPECT_EQ(capture.entries()[0].level, LogLevel::Error) << c.what;
    }
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedRecursivelyListedAndRemoved) {
    std::string deep = dir + "a/b/c";
    EXPECT_TRUE(files()->createDirectory(deep));
    EXPECT_TRUE(files()->isDirectoryExist(deep));
    EXPECT_TRUE(files()->createDirectory(deep));  // already there
    EXPECT_FALSE(files()->isFileExist(deep));
    put("a/one.txt");
    put("a/Two words.txt");
    // The listing is in byte order, so the capital T comes before b and o. It covers one level
    // only: b/ is listed with a slash to mark a directory, but c inside it is not.
    EXPECT_EQ(files()->listFiles(dir + "a"),
              (std::vector<std::string>{dir + "a/Two words.txt", dir + "a/b/", dir + "a/one.txt"}));
    // The directory still holds files and a subdirectory, so removal has to be recursive.
    EXPECT_TRUE(files()->removeDirectory(dir + "a"));
    EXPECT_FALSE(files()->isDirectoryExist(dir + "a"));
}

TEST_F(FileUtilsTest, RelativeDirectoriesResolveThroughTheSearchPaths) {
    put("res/pack/levels/1.txt");
    files()->setSearchPaths({"pack"});
    EXPECT_TRUE(files()->isDirectoryExist("levels"));
    EXPECT_EQ(files()->listFiles("levels"), std::vector<std::string>{dir + "res/pack/levels/1.txt"});
}

TEST_F(FileUtilsTest, RenameAndCopy) {
    put("from.txt", "payload");
    ASSERT_TRUE(files()->copyFile(dir + "from.txt", dir + "copy.txt"));
    EXPECT_EQ(files()->getStringFromFile(dir + "copy.txt"), "payload");
    put("to.txt", "old");
    // The target already holds "old"; a rename replaces it.
    ASSERT_TRUE(files()->renameFile(dir + "from.txt", dir + "to.txt"));
    EXPECT_FALSE(files()->isFileExist(dir + "from.txt"));
    EXPECT_EQ(files()->getStringFromFile(dir + "to.txt"), "payload");
    // A copy of zero bytes is a success and must still create the target.
    put("empty.txt", "");
    ASSERT_TRUE(files()->copyFile(dir + "empty.txt", dir + "empty-copy.txt"));
    EXPECT_TRUE(files()->isFileExist(dir + "empty-copy.txt"));
}

// Judges whole path components: ".." is refused anywhere, even in "a/..", which would not leave
// the base, while "a..b.txt" passes. An empty component as in "a//b" is refused, but a single
// trailing slash is allowed. Backslashes are refused too.
TEST(FileUtilsSafeNames, IsSafeRelativePath) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"a.txt", true},
        {"particles/", true},
        {"particles/fire.plist", true},
        {"dir with blanks/file name.txt", true},
        {"a..b.txt", true},
        {"./a.txt", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../a.txt", false},
        {"a/../../b", false},
        {"a/..", false},
        {"a//b", false},
        {"a\\..\\b", false},
        {"C:\\x", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtils::isSafeRelativePath(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace engine::testio
