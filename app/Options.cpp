/*
 * Turns the command line into ProgramOptions and tests the folders it names before the game
 * starts. parseOptions looks each argument up in one table, reads a few itself and leaves the
 * others to the engine's parser. The check functions then take the resulting paths one by one. A
 * false return comes with a message in error. checkWritable and makeCaptureFolders change the
 * disk, so they belong after the checks that only read.
 */
#include "app/Options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace lexavine_app {
namespace {

// The value field also steers the parser: when it is set, the option takes the next argument, and
// when it is null the option stands alone.
struct OptionInfo {
    const char* name;
    const char* value;  // nullptr: a flag
    const char* help;
};

// The one list behind --help and the missing-value messages.
const OptionInfo kOptions[] = {
    {"--frame", "WxH", "frame size in pixels, each side 240 to 8192 (default 1080x1920; alias --size)"},
    {"--size", "WxH", "the same as --frame"},
    {"--window-scale", "F", "show the window F times the frame size, up to 4 (the frame keeps its size)"},
    {"--resources", "DIR", "the generated resources tree (default: the build tree's Resources)"},
    {"--writable", "DIR", "the player's files (default: $XDG_DATA_HOME/lexavine or ~/.local/share/lexavine)"},
    {"--fixed-dt", nullptr, "step every frame by 1/60 s whatever the time taken"},
    {"--clock-start", "S",
     "the wall clock starts at S (epoch seconds) and moves by each frame's step: a run that replays a recorded one "
     "sees the same dates"},
    {"--offscreen", nullptr,
     "no window: the software renderer, drawing only captured frames (also chosen when no display can be opened)"},
    {"--headless", nullptr, "no window and no rendering (captures are blank)"},
    {"--frames", "N", "end after N frames"},
    {"--capture", "FILE.png", "write the last frame to FILE.png"},
    {"--capture-every", "N", "write every Nth frame into --capture-dir"},
    {"--capture-dir", "D", "the folder of --capture-every (default: the writable folder)"},
    {"--classpath", "P", "our Java classes (default: the build tree's lexavine.jar)"},
    {"--input-script", "FILE",
     "play the lines of FILE: wait S, tap X Y, swipe X1 Y1 X2 Y2 ..., key back, background, foreground, "
     "capture FILE.png, quit"},
    {"--help", nullptr, "this list"},
};

// Matches the whole name only, so shortened names and the form --name=value count as unknown and
// give null.
const OptionInfo* find(const std::string& name) {
    for (const OptionInfo& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// The limit of six digits keeps the number at 999999 or less, so the later atoi cannot overflow.
// Signs, spaces and an empty string are refused.
bool allDigits(const std::string& s) {
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    // On failure file_size returns the largest possible value, which would pass the test above 0,
    // so the error code is looked at last. An empty file does not count.
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0 && !ec;
}

bool parseScale(const std::string& text, float& scale) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // Text left after the number fails, as in "1.5x". Writing !(v > 0) also catches NaN, which a
    // plain v <= 0 would let through, and infinity fails the upper limit. The scale is left alone
    // on failure.
    if (text.empty() || errno != 0 || *end != '\0' || !(v > 0) || v > kMaxWindowScale) return false;
    scale = static_cast<float>(v);
    return true;
}

}  // namespace

std::string helpText() {
    std::string text = "usage: lexavine [options]\n";
    for (const OptionInfo& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : std::string());
        // Pads to a column of 26 so the help texts line up. The test is needed because resize
        // would cut a longer entry.
        if (left.size() < 26) left.resize(26, ' ');
        text += left + " " + o.help + "\n";
    }
    text += "Exit status: 0 after a normal end, 1 when the game, a capture or a write of the player's file failed, "
            "2 for a bad option, setup or damaged resources.\n";
    return text;
}

// Splits at the first x: "1080x1920" gives "1080" and "1920". Without an x the height is empty,
// and with a second one it holds a letter, so both fail the digit test and get the same message.
bool parseFrame(const std::string& text, int& width, int& height, std::string& error) {
    const std::size_t x = text.find_first_of("xX");
    const std::string w = x == std::string::npos ? text : text.substr(0, x);
    const std::string h = x == std::string::npos ? std::string() : text.substr(x + 1);
    if (!allDigits(w) || !allDigits(h)) {
        error = "--frame " + text + ": expected WxH with whole numbers, e.g. 1080x1920";
        return false;
    }
    // Stored before the range test, so width and height mean something only when the function
    // returns true.
    width = std::atoi(w.c_str());
    height = std::atoi(h.c_str());
    if (width < kMinFrameSide || width > kMaxFrameSide || height < kMinFrameSide || height > kMaxFrameSide) {
        error = "--frame " + text + ": each side must be " + std::to_string(kMinFrameSide) + " to " +
                std::to_string(kMaxFrameSide) + " pixels";
        return false;
    }
    return true;
}

// argv must hold at least the program name, which goes first in the list for the engine's parser.
// That list points into argv and copies no text.
bool parseOptions(int argc, const char* const* argv, ProgramOptions& out, std::string& error) {
    // Our own options here; the rest is checked for a value and handed to the engine's parser.
    std::vector<const char*> engineArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line is still reported
            // instead of the help.
            out.help = true;
            continue;
        }
        const OptionInfo* info = find(arg);
        if (!info) {
            error = "unknown option " + arg + " (--help lists them)";
            return false;
        }
        if (!info->value) {
            engineArgs.push_back(argv[i]);
            continue;
        }
        // A value that looks like the next option means the value was left out.
        if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
            error = arg + " needs a value (" + info->value + ")";
            return false;
        }
        // Steps past the value, so the name is now at i - 1. Only a double dash was refused above,
        // so a negative number such as -5 gets here as a value.
        const std::string value = argv[++i];
        if (arg == "--input-script") {
            out.scriptPath = value;
        } else if (arg == "--frame" || arg == "--size") {
            // Read into locals first, so a refused size never reaches out.run. When the option is
            // repeated, the last one counts.
            int w = 0, h = 0;
            if (!parseFrame(value, w, h, error)) return false;
            out.run.frameSize = engine::Size(static_cast<float>(w), static_cast<float>(h));
        } else if (arg == "--window-scale") {
            if (!parseScale(value, out.run.windowScale)) {
                error = "--window-scale " + value + ": expected a number above 0 and at most 4";
                return false;
            }
        } else {
            engineArgs.push_back(argv[i - 1]);
            engineArgs.push_back(argv[i]);
        }
    }
    // The engine's parser fills the same out.run but is not handed these two options. They are
    // saved before the call and put back after it, so the values read here stand whatever it
    // leaves there.
    const engine::Size frame = out.run.frameSize;
    const float scale = out.run.windowScale;
    if (!engine::RunOptions::parse(int(engineArgs.size()), engineArgs.data(), out.run, error)) return false;
    out.run.frameSize = frame;
    out.run.windowScale = scale;
    return true;
}

// A quick look at the layout of the tree: files must exist and not be empty, but their contents
// are not read.
bool checkResources(const std::string& root, bool given, std::string& error) {
    const std::string named = given ? "--resources " + root : "the default resources folder " + root;
    const fs::path dir(root);
    std::error_code ec;
    std::string missing;
    if (!fs::is_directory(dir, ec)) {
        missing = fs::exists(dir, ec) ? "not a folder" : "no such folder";
    } else {
        // The template may lie in the root or in common, and one of them is enough.
        if (!isFile(dir / "CDB.db") && !isFile(dir / "common" / "CDB.db")) missing = "CDB.db";
        // Every class folder is tested, whatever the frame size, and all gaps are gathered into
        // one message, such as "missing CDB.db, sd/Spritesheet-0.plist".
        for (const char* folder : {"hd", "sd", "msd", "ssd"})
            if (!isFile(dir / folder / "Spritesheet-0.plist"))
                missing += (missing.empty() ? "" : ", ") + std::string(folder) + "/Spritesheet-0.plist";
        if (!missing.empty()) missing = "missing " + missing;
    }
    if (missing.empty()) return true;
    error = named + " is not the game's resources tree (" + missing + "); give the build's Resources folder with " +
            "--resources DIR";
    return false;
}

bool checkWritable(const std::string& path, bool given, std::string& error) {
    const std::string named = given ? "--writable " + path : "the writable folder " + path;
    const std::string hint = given ? "" : " (choose another with --writable DIR)";
    std::error_code ec;
    // Tested first so that a plain file at this path gets its own message rather than a failed
    // creation.
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
        error = named + " is not a folder" + hint;
        return false;
    }
    if (!fs::is_directory(path, ec)) {
        fs::create_directories(path, ec);
        if (ec || !fs::is_directory(path)) {
            error = named + " cannot be created: " + (ec ? ec.message() : std::string("not a folder")) + hint;
            return false;
        }
    }
    // Permission bits do not tell (root, read-only mounts): try a file.
    const std::string probe = (fs::path(path) / (".lexavine-write-check-" + std::to_string(::getpid()))).string();
    // O_EXCL makes the open fail rather than touch a file that is already there, and the process
    // id in the name keeps two running programs apart. The probe is removed right after.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        error = named + " takes no new files: " + std::strerror(errno) + hint;
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

namespace {
// The folders the asked-for captures go to: the one of --capture, and --capture-dir when frames go there.
std::vector<std::string> captureFolders(const engine::RunOptions& options) {
    // A bare file name such as "last.png" has no parent and adds nothing, while "out/last.png"
    // adds "out". The same folder may be listed twice, which does no harm to the callers.
    std::vector<std::string> folders;
    if (!options.capturePath.empty()) {
        const std::string parent = fs::path(options.capturePath).parent_path().string();
        if (!parent.empty()) folders.push_back(parent);
    }
    if (options.captureEvery > 0 && !options.captureDir.empty()) folders.push_back(options.captureDir);
    return folders;
}

std::string optionOf(const engine::RunOptions& options, const std::string& folder) {
    // When both options lead to the same folder, --capture-dir is the one named. It counts only
    // while captureEvery is above 0, as in captureFolders.
    return options.captureEvery > 0 && folder == options.captureDir ? "--capture-dir " + folder
                                                                     : "--capture " + options.capturePath;
}
}  // namespace

bool checkCaptureTargets(const engine::RunOptions& options, std::string& error) {
    for (const std::string& folder : captureFolders(options)) {
        // The nearest existing part of the path must be a folder, or the folder can never be made.
        std::error_code ec;
        // With only "out" existing, "out/a/b" climbs to "out/a" and then "out", which must be a
        // folder. A relative path of which nothing exists climbs to empty and passes, since it
        // would be made in the current folder.
        fs::path p(folder);
        while (!p.empty() && !fs::exists(p, ec)) p = p.parent_path();
        if (!p.empty() && !fs::is_directory(p, ec)) {
            error = optionOf(options, folder) + ": " + p.string() + " is not a folder";
            return false;
        }
    }
    return true;
}

bool makeCaptureFolders(const engine::RunOptions& options, std::string& error) {
    for (const std::string& folder : captureFolders(options)) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // Whether the folder is there afterwards decides, not the result of the creation, so one
        // that already existed passes. Folders made before a failing one stay.
        if (!fs::is_directory(folder, ec)) {
            error = optionOf(options, folder) + ": the folder " + folder + " cannot be made";
            return false;
        }
    }
    return true;
}

}  // namespace lexavine_app
