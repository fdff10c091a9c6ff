// The desktop program, run as a separate process the way a user runs it: bad options and a bad setup give one
// clear line on stderr and exit 2 with nothing written; --help lists every option; captures asked for by an
// input script are written before the program ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/ProgramSpawn.h"

namespace fs = std::filesystem;


namespace {

struct Scratch {
    fs::path path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "lexavine-app-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& entry : fs::recursive_directory_iterator(path, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string resources() {
    const char* dir = std::getenv("LEXAVINE_RESOURCES");
    return dir ? dir : "";
}

// Runs the program with the arguments; stdout and stderr go to files in `scratch`.
Outcome runProgram(const Scratch& scratch, const std::vector<std::string>& args) {
    std::vector<std::string> all{LEXAVINE_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    const std::string outPath = scratch / "stdout.txt", errPath = scratch / "stderr.txt";
    Outcome run;
    const pid_t pid = programspawn::start(all, outPath, errPath);
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = programspawn::exitStatus(status);
    }
    run.out = readAll(outPath);
    run.err = readAll(errPath);
    return run;
}

// --- options and start checks ---

struct BadStart {
    const char* name;
    std::vector<std::string> args;  // "@RES" is the real resources tree, "@TMP/x" a path in the scratch folder
    const char* message;            // a fragment of the one stderr line
};

void PrintTo(const BadStart& c, std::ostream* os) { *os << c.name; }

class ProgramRefusesToStart : public ::testing::TestWithParam<BadStart> {};

TEST_P(ProgramRefusesToStart, WithOneClearLineExitTwoAndNothingWritten) {
    Scratch scratch;
    fs::create_directory(scratch / "empty");
    std::ofstream(scratch / "a-file") << "not a folder\n";
    const std::string writable = scratch / "player";
    std::vector<std::string> args{"--offscreen", "--frames", "5"};
    bool writableGiven = false;
    for (std::string a : GetParam().args) {
        if (a == "@RES") a = resources();
        if (a.rfind("@TMP/", 0) == 0) a = scratch / a.substr(5);
        if (a == "--writable") writableGiven = true;
        args.push_back(a);
    }
    if (!writableGiven) {
        args.push_back("--writable");
        args.push_back(writable);
    }
    Outcome run = runProgram(scratch, args);
    EXPECT_EQ(run.status, 2);
    std::vector<std::string> errors = lines(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find(GetParam().message), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].rfind("lexavine: ", 0), 0u) << errors[0];
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(fs::exists(writable)) << "the player's folder was made";
    EXPECT_TRUE(fs::is_empty(scratch / "empty"));
}

const BadStart kBadStarts[] = {
    {"FrameTooTall", {"--frame", "1x100000"}, "--frame 1x100000: each side must be 240 to 8192"},
    {"FrameTooLarge", {"--frame", "20000x20000"}, "--frame 20000x20000: each side must be 240 to 8192"},
    {"FrameTooSmall", {"--frame", "239x1920"}, "each side must be 240 to 8192"},
    {"FrameWithJunk", {"--frame", "1080x1920junk"}, "--frame 1080x1920junk: expected WxH with whole numbers"},
    {"FrameNegative", {"--frame", "-1080x1920"}, "--frame -1080x1920: expected WxH"},
    {"FrameOneNumber", {"--frame", "1080"}, "--frame 1080: expected WxH"},
    {"FrameFraction", {"--frame", "1080.5x1920"}, "--frame 1080.5x1920: expected WxH"},
    {"SizeAliasNamesFrame", {"--size", "100x100"}, "--frame 100x100"},
    {"FrameWithoutValue", {"--frame"}, "--frame needs a value (WxH)"},
    {"ScriptWithoutValue", {"--input-script"}, "--input-script needs a value (FILE)"},
    {"ScriptValueIsAnOption", {"--input-script", "--fixed-dt"}, "--input-script needs a value"},
    {"MissingScript", {"--input-script", "@TMP/no-such-script"}, "--input-script"},
    {"UnknownOption", {"--speed", "2"}, "unknown option --speed"},
    {"HugeWindowScale", {"--window-scale", "1e9"}, "--window-scale 1e9"},
    {"NoSuchResources", {"--resources", "@TMP/nowhere"}, "is not the game's resources tree (no such folder)"},
    {"EmptyResources", {"--resources", "@TMP/empty"}, "missing CDB.db, hd/Spritesheet-0.plist"},
    {"ResourcesIsAFile", {"--resources", "@TMP/a-file"}, "(not a folder)"},
    {"WritableIsAFile", {"--resources", "@RES", "--writable", "@TMP/a-file"}, "is not a folder"},
    {"WritableCannotBeMade", {"--resources", "@RES", "--writable", "@TMP/a-file/player"}, "cannot be created"},
    {"CaptureBelowAFile", {"--resources", "@RES", "--capture", "@TMP/a-file/shots/last.png"}, "a-file is not a folder"},
    {"CaptureDirIsAFile", {"--resources", "@RES", "--capture-every", "2", "--capture-dir", "@TMP/a-file"},
     "--capture-dir"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgramRefusesToStart, ::testing::ValuesIn(kBadStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramStart, AWritableFolderThatTakesNoFilesStopsTheStart) {
    Scratch scratch;
    std::string locked = scratch / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Permission bits do not bind root; sysfs refuses new files to everyone.
    if (geteuid() == 0) locked = "/sys";
    Outcome run = runProgram(scratch, {"--offscreen", "--frames", "5", "--resources", resources(), "--writable", locked});
    EXPECT_EQ(run.status, 2);
    std::vector<std::string> errors = lines(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find("--writable " + locked + " takes no new files"), std::string::npos) << errors[0];
}

TEST(ProgramStart, HelpListsEveryOptionOnALineOfItsOwn) {
    Scratch scratch;
    Outcome run = runProgram(scratch, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.empty()) << run.err;
    std::vector<std::string> out = lines(run.out);
    for (const char* option : {"--frame", "--size", "--window-scale", "--resources", "--writable", "--fixed-dt",
                               "--offscreen", "--frames", "--capture", "--capture-every", "--capture-dir",
                               "--classpath", "--input-script", "--help"}) {
        int found = 0;
        for (const std::string& line : out) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == option) ++found;
        }
        EXPECT_EQ(found, 1) << option << " in\n" << run.out;
    }
}

// --- captures ---

struct ScriptCase {
    const char* name;
    const char* script;
    std::vector<std::string> captures;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptCaptures : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptCaptures, AreAllWrittenBeforeTheProgramEnds) {
    Scratch scratch;
    std::ofstream(scratch / "script.txt") << GetParam().script;
    const std::string writable = scratch / "player";
    Outcome run = runProgram(scratch, {"--offscreen", "--frame", "480x854", "--frames", "600", "--resources", resources(),
                                   "--writable", writable, "--input-script", scratch / "script.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& name : GetParam().captures) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(writable + "/" + name)) << name << " missing; stderr:\n" << run.err;
        EXPECT_EQ(image.getWidth(), 480);
        EXPECT_EQ(image.getHeight(), 854);
    }
}

const ScriptCase kScriptCases[] = {
    {"CaptureThenQuit", "capture first.png\nquit\n", {"first.png"}},
    {"TwoCapturesThenQuit", "wait 0.3\ncapture a.png\ncapture b.png\nquit\n", {"a.png", "b.png"}},
    {"CaptureInTheBackgroundThenQuit", "wait 0.2\nbackground\ncapture hidden.png\nquit\n", {"hidden.png"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptCaptures, ::testing::ValuesIn(kScriptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramCaptures, TheLastFrameAndEveryNthGoToFoldersMadeForThem) {
    Scratch scratch;
    const std::string shots = scratch / "shots/run1";
    Outcome run = runProgram(scratch, {"--offscreen", "--frame", "480x854", "--frames", "4", "--resources", resources(),
                                       "--writable", scratch / "player", "--capture", shots + "/last.png",
                                       "--capture-every", "2", "--capture-dir", shots + "/every"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* name : {"last.png", "every/frame_000002.png", "every/frame_000004.png"})
        EXPECT_TRUE(fs::is_regular_file(shots + "/" + name)) << name;
}

// Offscreen the program draws only the frames it writes: the last frame, written at the end however the run
// ends, is the very frame a capture of that same step shows.
struct LastFrameCase {
    const char* name;
    std::vector<std::string> args;  // "@DIR/x" is a path in the scratch folder
    const char* script;             // empty: none
    const char* sameAs;             // the capture in the scratch folder that shows the last frame too; empty:
                                    // the highest-numbered one in every/
};

void PrintTo(const LastFrameCase& c, std::ostream* os) { *os << c.name; }

class LastFrame : public ::testing::TestWithParam<LastFrameCase> {};

TEST_P(LastFrame, IsTheFrameTheRunEndedOn) {
    const LastFrameCase& c = GetParam();
    Scratch scratch;
    std::vector<std::string> args{"--offscreen", "--frame", "480x854", "--resources", resources(),
                                  "--writable", scratch / "player", "--capture", scratch / "last.png"};
    for (std::string a : c.args) args.push_back(a.rfind("@DIR/", 0) == 0 ? scratch / a.substr(5) : a);
    if (*c.script) {
        std::ofstream(scratch / "script.txt") << c.script;
        args.insert(args.end(), {"--input-script", scratch / "script.txt"});
    }
    Outcome run = runProgram(scratch, args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string sameAs = c.sameAs;
    if (sameAs.empty()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(scratch / "every", ec))
            sameAs = std::max(sameAs, "every/" + entry.path().filename().string());
    }
    engine::Image last, same;
    ASSERT_TRUE(last.initWithImageFile(scratch / "last.png")) << run.err;
    ASSERT_TRUE(same.initWithImageFile(scratch / sameAs)) << sameAs << "\n" << run.err;
    EXPECT_EQ(last.getWidth(), 480);
    EXPECT_TRUE(last.getData() == same.getData()) << "last.png differs from " << sameAs;
}

const LastFrameCase kLastFrames[] = {
    {"AfterTheFrameCount", {"--frames", "60", "--capture-every", "30", "--capture-dir", "@DIR/every"}, "",
     "every/frame_000060.png"},
    {"AfterAScriptQuit", {"--frames", "600", "--capture-every", "1", "--capture-dir", "@DIR/every"},
     "wait 0.2\nquit\n", ""},
};

INSTANTIATE_TEST_SUITE_P(Endings, LastFrame, ::testing::ValuesIn(kLastFrames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramCaptures, AScriptCaptureThatCannotBeWrittenFailsTheRun) {
    Scratch scratch;
    std::ofstream(scratch / "script.txt") << "capture no-such-dir/x.png\nquit\n";
    Outcome run = runProgram(scratch, {"--offscreen", "--frame", "480x854", "--frames", "600", "--resources", resources(),
                                   "--writable", scratch / "player", "--input-script", scratch / "script.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the capture"), std::string::npos) << run.err;
}

// --- a player's file that cannot be opened ---

// Bytes that are no database: the run goes on without the store, the one log line is repeated at the end where
// the user looks, the run fails, and the file is left exactly as it was.
TEST(ProgramPlayerFile, AnUnreadableFileEndsTheRunWithOneClearLine) {
    Scratch scratch;
    const std::string player = scratch / "player";
    fs::create_directory(player);
    std::string noise(8192, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    const std::string db = player + "/CDB.db";
    std::ofstream(db, std::ios::binary) << noise;

    Outcome run = runProgram(scratch, {"--offscreen", "--frames", "20", "--resources", resources(), "--writable",
                                       player + "/"});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> errors = lines(run.err);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "lexavine: the player's file " + db +
                                 " cannot be opened (file is encrypted or is not a database); it is kept unchanged");
    int mentions = 0;
    for (const std::string& line : errors) mentions += line.find("CDB.db") != std::string::npos;
    EXPECT_EQ(mentions, 2) << "the log line during the run and the program's own at its end";
    EXPECT_EQ(readAll(db), noise);
}

TEST(ProgramPlayerFile, AHealthyFirstStartEndsWell) {
    Scratch scratch;
    const std::string player = scratch / "player";
    Outcome run = runProgram(scratch, {"--offscreen", "--frames", "20", "--resources", resources(), "--writable",
                                       player + "/"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("CDB.db"), std::string::npos) << run.err;
    EXPECT_GT(fs::file_size(player + "/CDB.db"), 0u);
}

TEST(ProgramPlayerFile, FoldersGivenRelativeToTheStartFolderWork) {
    Scratch scratch;
    const fs::path here = fs::current_path();
    const std::string player = fs::relative(scratch / "player", here).string() + "/";
    const std::string res = fs::relative(resources(), here).string() + "/";
    const std::string jar = fs::relative(fs::path(resources()) / "../platform/java/lexavine.jar", here).string();
    ASSERT_NE(res.front(), '/');
    Outcome run = runProgram(scratch, {"--offscreen", "--frames", "20", "--resources", res, "--writable", player,
                                       "--classpath", jar});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("cannot"), std::string::npos) << run.err;
    EXPECT_GT(fs::file_size(scratch / "player/CDB.db"), 1000u);
}

}  // namespace
