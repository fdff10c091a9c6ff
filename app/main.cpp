// lexavine: the desktop program, running the game. Options:
//   --frame WxH (alias --size)  frame size in pixels, e.g. 1080x1920, 1536x2048, 1200x1920, 1080x2340
//   --window-scale F             show the window smaller (same frame size)
//   --resources DIR, --writable DIR
//   --offscreen                  no window or display: the software renderer
//   --frames N, --capture FILE.png, --capture-every N --capture-dir D, --fixed-dt, --classpath P
//   --input-script FILE          automation (see engine/backend/sdl/InputScript.h)
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "data/LocalDBManager.h"
#include "engine/backend/sdl/InputScript.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JvmHost.h"

int main(int argc, char** argv) {
    // Our own options first; the rest goes to the engine's parser.
    std::vector<const char*> engineArgs{argv[0]};
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--input-script" && i + 1 < argc) {
            scriptPath = argv[++i];
        } else if (arg == "--frame") {
            engineArgs.push_back("--size");
        } else {
            engineArgs.push_back(argv[i]);
        }
    }
    engine::RunOptions options;
    std::string error;
    if (!engine::RunOptions::parse(int(engineArgs.size()), engineArgs.data(), options, error)) {
        std::fprintf(stderr, "lexavine: %s\n", error.c_str());
        return 2;
    }
    // Run from the build tree: its resources and our Java classes, unless given.
    if (options.resourceRoot.empty() && engine::FileUtils::getInstance()->isDirectoryExist(LEXAVINE_DEFAULT_RESOURCES))
        options.resourceRoot = LEXAVINE_DEFAULT_RESOURCES;
    if (options.classPath.empty() && engine::FileUtils::getInstance()->isFileExist(LEXAVINE_DEFAULT_CLASSPATH))
        options.classPath = LEXAVINE_DEFAULT_CLASSPATH;
    engine::JvmHost::installRunHook();
    auto& backend = engine::sdl::install();
    engine::sdl::InputScript script;
    if (!scriptPath.empty()) {
        if (!script.loadFile(scriptPath, error)) {
            std::fprintf(stderr, "lexavine: input script %s: %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
        auto actions = engine::sdl::InputScript::Actions::forEngine();
        backend.setBetweenFrames([&script, actions](double dt) { script.advance(dt, actions); });
    }
    GameApplication app;
    int status = app.run(options);
    // A player's file the store would not open was kept as it is: said once more where the user looks, and the
    // run counts as failed.
    const LocalDBManager* store = LocalDBManager::getInstance();
    if (store->IsPlayerFileUnreadable()) {
        std::fprintf(stderr, "lexavine: %s\n", store->GetPlayerFileProblem().c_str());
        return status != 0 ? status : 1;
    }
    return status;
}
