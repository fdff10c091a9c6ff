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
#include "lexavine/DbPassphrase.h"
#include "sqldb/Database.h"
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

// Runs the program with the arguments, after `prefix` (a command that runs it) and with `env` set; stdout and
// stderr go to files in `scratch`.
Outcome runProgram(const Scratch& scratch, const std::vector<std::string>& args,
                   const std::vector<std::string>& env = {}, const std::vector<std::string>& prefix = {}) {
    std::vector<std::string> all = prefix;
    all.push_back(LEXAVINE_PROGRAM);
    all.insert(all.end(), args.begin(), args.end());
    const std::string outPath = scratch / "stdout.txt", errPath = scratch / "stderr.txt";
    Outcome run;
    const pid_t pid = programspawn::start(all, outPath, errPath, env);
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
    for (const char* option : {"--frame", "--size", "--window-scale", "--resources", "--writable", "--fixed-dt", "--clock-start",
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

// --- damaged resources ---

// A copy of the resources tree made of links to its files, so that a test can put a damaged file in place of one
// of them and the copy stays small.
std::string linkedResources(const Scratch& scratch) {
    const fs::path from = fs::path(resources()).lexically_normal(), to = scratch.path / "resources";
    fs::create_directory(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directory(target);
        else
            fs::create_symlink(entry.path(), target);
    }
    return to.string();
}

void replaceFile(const std::string& path, const std::string& bytes) {
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes that look like nothing in particular, the same in every run.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

// Opens a copy of the template with the build's key and runs `sql` on it.
void changeTemplate(const std::string& path, const char* sql) {
    sqldb::Connection db;
    ASSERT_TRUE(db.open(path, SQLITE_OPEN_READWRITE, lexavine::kDbPassphrase, lexavine::kDbPassphraseLength));
    std::string error;
    ASSERT_TRUE(db.exec(sql, &error)) << error;
}

struct Damage {
    const char* name;
    const char* frame;  // the layout class in use
    const char* file;   // in the resources tree
    enum Kind { CutTo, CutToHalf, Noise, Remove, CopyOf, Change } kind;
    std::size_t bytes;      // CutTo, Noise
    const char* detail;     // CopyOf: the file put in its place; Change: the statement run on the template
    const char* message;    // a fragment of the one stderr line (which names the file too)
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void apply(const Damage& d, const std::string& root) {
    const std::string path = root + "/" + d.file, original = readAll(resources() + "/" + d.file);
    switch (d.kind) {
        case Damage::CutTo: replaceFile(path, original.substr(0, d.bytes)); break;
        case Damage::CutToHalf: replaceFile(path, original.substr(0, original.size() / 2)); break;
        case Damage::Noise: replaceFile(path, noise(d.bytes)); break;
        case Damage::Remove: fs::remove(path); break;
        case Damage::CopyOf: replaceFile(path, readAll(resources() + "/" + d.detail)); break;
        case Damage::Change:
            replaceFile(path, original);
            changeTemplate(path, d.detail);
            break;
    }
}

class DamagedResources : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedResources, StopTheStartWithOneLineNamingTheFile) {
    const Damage& d = GetParam();
    Scratch scratch;
    const std::string root = linkedResources(scratch), writable = scratch / "player";
    apply(d, root);
    if (HasFatalFailure()) return;
    Outcome run = runProgram(scratch, {"--offscreen", "--frames", "20", "--frame", d.frame, "--resources", root,
                                       "--writable", writable});
    EXPECT_EQ(run.status, 2);
    std::vector<std::string> errors = lines(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_EQ(errors[0].rfind("lexavine: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(root + "/" + d.file), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(d.message), std::string::npos) << errors[0];
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(fs::exists(writable)) << "the player's folder was made";
}

const char kKeyFault[] = "cannot be read with this build's key";

const Damage kDamages[] = {
    {"TemplateCutToHalf", "1080x1920", "CDB.db", Damage::CutToHalf, 0, "", kKeyFault},
    {"TemplateCutTo100Bytes", "1080x1920", "CDB.db", Damage::CutTo, 100, "", kKeyFault},
    {"TemplateCutToOnePage", "1080x1920", "CDB.db", Damage::CutTo, 4096, "", kKeyFault},
    {"TemplateOfNoise", "1080x1920", "CDB.db", Damage::Noise, 65536, "", kKeyFault},
    {"TemplateOfAnotherKey", "1080x1920", "CDB.db", Damage::Change, 0,
     "PRAGMA rekey = 'ANOTHERKEY0123456789!#%&*+ANOTHERKEY01234'", kKeyFault},
    {"TemplateWithoutAPuzzleTable", "1080x1920", "CDB.db", Damage::Change, 0, "DROP TABLE WordData",
     "lacks the table WordData"},
    {"PlistCutToHalf", "1080x1920", "msd/Spritesheet-1.plist", Damage::CutToHalf, 0, "", "cannot be read: XML"},
    {"PlistOfNoise", "1080x2340", "ssd/Spritesheet-4.plist", Damage::Noise, 300, "", "cannot be read"},
    {"PlistMissing", "1200x1920", "sd/Spritesheet-3.plist", Damage::Remove, 0, "", "is missing"},
    {"PictureCutToHalf", "1080x1920", "msd/Spritesheet-0.png", Damage::CutToHalf, 0, "", "cut short"},
    {"PictureCutInItsHeader", "1536x2048", "hd/Spritesheet-9.png", Damage::CutTo, 20, "", "no PNG header"},
    {"PictureOfNoise", "1080x1920", "msd/Spritesheet-1.png", Damage::Noise, 5000, "", "not a PNG picture"},
    {"PictureOfAnotherSize", "1080x1920", "msd/Spritesheet-1.png", Damage::CopyOf, 0, "common/Hearts25.png",
     "is 1000x300, but the sprite sheet"},
    {"PictureMissing", "1080x1920", "msd/Spritesheet-1.png", Damage::Remove, 0, "", "is missing"},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedResources, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the sheets of the layout class in use are read: a damaged sheet of another class leaves the game alone.
// A window shows its first frame while the template is still being checked: a damaged one still stops the start
// with the one line naming it, and the player's folder is not made.
TEST(ProgramStart, AWindowsFirstFrameDoesNotOutrunTheTemplateCheck) {
    Scratch scratch;
    const std::string root = linkedResources(scratch), writable = scratch / "player";
    replaceFile(root + "/CDB.db", noise(65536));
    Outcome run = runProgram(scratch, {"--frames", "20", "--frame", "480x854", "--resources", root, "--writable", writable},
                             {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(run.status, 2) << run.err;
    std::vector<std::string> ours;
    for (const std::string& line : lines(run.err))
        if (line.rfind("lexavine: ", 0) == 0) ours.push_back(line);
    ASSERT_EQ(ours.size(), 1u) << run.err;
    EXPECT_NE(ours[0].find(root + "/CDB.db"), std::string::npos) << ours[0];
    EXPECT_NE(ours[0].find(kKeyFault), std::string::npos) << ours[0];
    EXPECT_FALSE(fs::exists(writable)) << "the player's folder was made";
}

TEST(ProgramStart, ADamagedSheetOfAnotherLayoutClassDoesNotStopIt) {
    Scratch scratch;
    const std::string root = linkedResources(scratch);
    replaceFile(root + "/hd/Spritesheet-0.png", noise(100));
    Outcome run = runProgram(scratch, {"--offscreen", "--frames", "20", "--frame", "1080x1920", "--resources", root,
                                       "--writable", scratch / "player"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const std::string& line : lines(run.err)) EXPECT_NE(line.rfind("lexavine: ", 0), 0u) << line;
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

// --- sound ---

// A window whose audio device does not open: the library's own complaints stay off stderr, our one line says it.
TEST(ProgramSound, AMissingAudioDeviceIsOneLineOfOurOwn) {
    Scratch scratch;
    Outcome run = runProgram(scratch,
                             {"--frames", "5", "--frame", "480x854", "--resources", resources(), "--writable",
                              scratch / "player"},
                             {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=alsa", "AUDIODEV=lexavine-no-such-device"});
    EXPECT_EQ(run.status, 0) << run.err;
    int ours = 0;
    for (const std::string& line : lines(run.err)) {
        EXPECT_EQ(line.rfind("ALSA lib", 0), std::string::npos) << line;
        ours += line.find("no audio device") != std::string::npos;
    }
    EXPECT_EQ(ours, 1) << run.err;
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

// The program run as a user whom permission bits bind: the test's own, or nobody when the test runs as root.
struct Unprivileged {
    std::vector<std::string> prefix;
    uid_t uid = geteuid();
    gid_t gid = getegid();
    Unprivileged() {
        if (geteuid() != 0) return;
        uid = gid = 65534;
        prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    }
    // Gives the folder to that user, and lets it through the folders above it up to `top`.
    void own(const fs::path& folder, const fs::path& top) const {
        ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0) << std::strerror(errno);
        for (fs::path p = folder; p != top.parent_path() && !p.empty(); p = p.parent_path())
            fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    }
};

// A player's file the user may read but not write (another user's, mode 0444, in the user's own folder): the
// program stops before the game with one line, and the folder stays as it was.
TEST(ProgramPlayerFile, AFileThatCannotBeWrittenStopsTheStart) {
    Scratch scratch;
    const Unprivileged user;
    const fs::path player = scratch.path / "player";
    fs::create_directory(player);
    user.own(player, scratch.path);
    if (HasFatalFailure()) return;
    const std::string db = (player / "CDB.db").string(), bytes = noise(8192);
    std::ofstream(db, std::ios::binary) << bytes;
    fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Outcome run = runProgram(scratch, {"--offscreen", "--frames", "20", "--resources", resources(), "--writable",
                                       player.string() + "/"},
                             {}, user.prefix);
    EXPECT_EQ(run.status, 2) << run.err;
    const std::vector<std::string> errors = lines(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_EQ(errors[0], "lexavine: the player's file " + db +
                             " cannot be opened for writing: Permission denied (allow it, or choose another folder "
                             "with --writable DIR)");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(player)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"CDB.db"});
    EXPECT_EQ(readAll(db), bytes);
}

// Another program holds the player's file for writing the whole run: every write the game tries is refused. The
// same play on a free copy of the file stores the word it finds; on the held one the word is found all the same
// but never said to be stored, the refusal is said once on the log and once more at the end, and the run fails.
TEST(ProgramPlayerFile, AWriteTheFileRefusesIsSaidOnceAndFailsTheRun) {
    Scratch scratch;
    const std::string free = scratch / "free", held = scratch / "held", db = held + "/CDB.db";
    ASSERT_EQ(runProgram(scratch, {"--offscreen", "--frames", "20", "--resources", resources(), "--writable", free})
                  .status,
              0);
    fs::copy(free, held);
    // The consent notice's OK, Play, then a swipe through C, A and T on the first puzzle's circle.
    std::ofstream(scratch / "play.txt") << "wait 3\ntap 317 450\nwait 1\ntap 320 487\nwait 3\n"
                                           "swipe 214 238 424 238 320 422\nwait 2\nquit\n";
    auto play = [&](const std::string& player) {
        return runProgram(scratch, {"--offscreen", "--frame", "480x854", "--frames", "2000", "--resources",
                                    resources(), "--writable", player, "--input-script", scratch / "play.txt"});
    };
    Outcome stored = play(free);
    EXPECT_EQ(stored.status, 0) << stored.err;
    EXPECT_NE(stored.err.find("saved word CAT of puzzle 1"), std::string::npos) << stored.err;

    sqldb::Connection holder;
    ASSERT_TRUE(holder.open(db, SQLITE_OPEN_READWRITE, lexavine::kDbPassphrase, lexavine::kDbPassphraseLength));
    ASSERT_TRUE(holder.exec("BEGIN IMMEDIATE"));
    Outcome run = play(held);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> errors = lines(run.err);
    ASSERT_FALSE(errors.empty());
    const std::string problem = "the player's file " + db + " refused a write (database is locked); the game goes "
                                "on, and what it could not store is lost when it ends";
    EXPECT_EQ(errors.back(), "lexavine: " + problem);
    int logged = 0;
    for (const std::string& line : errors) {
        logged += line.find(problem) != std::string::npos && line.rfind("E/", 0) == 0;
        EXPECT_EQ(line.find("saved "), std::string::npos) << line;
        EXPECT_EQ(line.find("stored "), std::string::npos) << line;
    }
    EXPECT_EQ(logged, 1) << run.err;
    EXPECT_TRUE(holder.exec("ROLLBACK"));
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
