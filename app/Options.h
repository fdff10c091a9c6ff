#pragma once
// The desktop program's command line and the checks it makes before the game starts. Each failure is one line
// for stderr; nothing is written anywhere before they pass.
#include <string>

#include "engine/base/Application.h"

namespace lexavine_app {

// Frame sides the program accepts: a phone's smallest screen up to what one offscreen frame can hold.
constexpr int kMinFrameSide = 240;
constexpr int kMaxFrameSide = 8192;
constexpr float kMaxWindowScale = 4;

struct ProgramOptions {
    engine::RunOptions run;
    std::string scriptPath;
    bool help = false;
};

// Every option with one line each.
std::string helpText();

// False with the message in `error` for an unknown option, a missing or bad value.
bool parseOptions(int argc, const char* const* argv, ProgramOptions& out, std::string& error);

// "WxH" with whole numbers, each side kMinFrameSide..kMaxFrameSide.
bool parseFrame(const std::string& text, int& width, int& height, std::string& error);

// The folder holds the resources tree: the database template and the sheets of every layout class.
// `given` says whether the user named it (the message then points at the option's value).
bool checkResources(const std::string& root, bool given, std::string& error);

// The writable folder exists (it is created if missing) and takes new files.
bool checkWritable(const std::string& path, bool given, std::string& error);

// The folders of --capture and --capture-dir are folders or can be made (nothing is written).
bool checkCaptureTargets(const engine::RunOptions& options, std::string& error);
// Makes those folders, once every check has passed.
bool makeCaptureFolders(const engine::RunOptions& options, std::string& error);

}  // namespace lexavine_app
