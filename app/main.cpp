// lexavine: the desktop program, running the game. `lexavine --help` lists the options.
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/ResourceCheck.h"
#include "core/GameApplication.h"
#include "data/LocalDBManager.h"
#include "engine/backend/sdl/InputScript.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JvmHost.h"
#include "engine/render/Capture.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "lexavine: %s\n", message.c_str());
    return 2;
}

// Script captures are counted so that a `quit` right after one waits until it is written, and a failed one
// shows in the exit status.
struct CaptureCount {
    int pending = 0;
    int failed = 0;
};

// Frames a `quit` waits for outstanding captures (the game may be in the background and draw nothing).
constexpr int kQuitGraceFrames = 3;

}  // namespace

int main(int argc, char** argv) {
    // Pictures come and go in blocks of megabytes. The allocator's default raises its threshold for mapping a
    // block of its own after such a block is freed, so later ones land in the heap, which rarely shrinks: a
    // fixed threshold gives each freed picture back to the system at once.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    lexavine_app::ProgramOptions program;
    std::string error;
    if (!lexavine_app::parseOptions(argc, argv, program, error)) return fail(error);
    if (program.help) {
        std::fputs(lexavine_app::helpText().c_str(), stdout);
        return 0;
    }
    engine::RunOptions& options = program.run;
    auto* files = engine::FileUtils::getInstance();
    // Folders given relative to where the program was started: the engine resolves files against its own roots,
    // so each is made absolute once here.
    auto absolute = [](std::string& path) {
        if (path.empty()) return;
        const bool folder = path.back() == '/';
        std::error_code ec;
        std::filesystem::path full = std::filesystem::absolute(path, ec);
        if (ec) return;
        path = full.lexically_normal().string();
        if (folder && (path.empty() || path.back() != '/')) path += '/';
    };
    absolute(options.resourceRoot);
    absolute(options.writablePath);
    absolute(options.classPath);

    // Run from the build tree: its resources and our Java classes, unless given.
    const bool resourcesGiven = !options.resourceRoot.empty();
    if (!resourcesGiven && files->isDirectoryExist(LEXAVINE_DEFAULT_RESOURCES))
        options.resourceRoot = LEXAVINE_DEFAULT_RESOURCES;
    if (options.classPath.empty() && files->isFileExist(LEXAVINE_DEFAULT_CLASSPATH))
        options.classPath = LEXAVINE_DEFAULT_CLASSPATH;
    const std::string root = options.resourceRoot.empty() ? files->getDefaultResourceRootPath() : options.resourceRoot;
    if (!lexavine_app::checkResources(root, resourcesGiven, error)) return fail(error);
    const bool writableGiven = !options.writablePath.empty();
    if (!writableGiven) options.writablePath = files->getWritablePathSetting();
    // Creating the Java VM and checking the template (which derives the file key) are most of a start: each
    // runs on a thread of its own beside the checks below and the display's start. The VM writes nothing before
    // our classes run, and the store is not touched on this thread until the template check is done, whose
    // failure is still the one reported when several checks fail.
    engine::JvmHost::startCreatingForRun(options);
    std::string templateError;
    std::future<bool> templateChecked = std::async(std::launch::async, [&root, &options, &templateError] {
        return lexavine_app::checkTemplate(root, options.frameSize, templateError);
    });
    auto failAfterTemplate = [&templateChecked, &templateError](const std::string& message) {
        return fail(templateChecked.get() ? message : templateError);
    };
    if (!lexavine_app::checkSheets(root, options.frameSize, error)) return failAfterTemplate(error);

    // Loaded before the writable folder is made, so a bad script leaves nothing behind either.
    engine::sdl::InputScript script;
    if (!program.scriptPath.empty() && !script.loadFile(program.scriptPath, error))
        return failAfterTemplate("--input-script " + program.scriptPath + ": " + error);

    if (!lexavine_app::checkCaptureTargets(options, error)) return failAfterTemplate(error);
    if (!lexavine_app::checkPlayerFile(options.writablePath, error)) return failAfterTemplate(error);
    // The display and the sound device start while the key is derived; the window opens only in the run (which
    // fails, logged, when SDL could not start).
    auto& backend = engine::sdl::install();
    const bool window = backend.prepare(options) && !backend.preparedOffscreen();
    auto lastChecks = [&] {
        if (!templateChecked.get()) return fail(templateError);
        if (!lexavine_app::checkWritable(options.writablePath, writableGiven, error)) return fail(error);
        if (!lexavine_app::makeCaptureFolders(options, error)) return fail(error);
        return 0;
    };
    // A player's window shows the loading screen while the key is still being derived: the checks end after its
    // first frame, which touches neither the store nor the player's folder (the first loading step that does comes
    // frames later). A failed one still ends the run with one line and the folder unmade. Runs that capture or
    // play a script check everything first, as their first frame may write.
    if (window && options.captureEvery == 0 && options.capturePath.empty() && program.scriptPath.empty())
        backend.setAfterFirstFrame(lastChecks);
    else if (int status = lastChecks())
        return status;

    engine::JvmHost::installRunHook();
    CaptureCount captures;
    if (!program.scriptPath.empty()) {
        auto actions = engine::sdl::InputScript::Actions::forEngine();
        actions.capture = [&captures](const std::string& file) {
            ++captures.pending;
            engine::utils::captureScreen(
                [&captures](bool ok, const std::string& path) {
                    --captures.pending;
                    if (ok) {
                        engine::log("input script: captured %s", path.c_str());
                    } else {
                        ++captures.failed;
                        std::fprintf(stderr, "lexavine: the capture %s could not be written\n", path.c_str());
                    }
                },
                file);
        };
        // A quit right after a capture ends once the capture's frame is written.
        auto quitting = std::make_shared<int>(-1);  // frames waited, -1: no quit asked
        actions.quit = [quitting] { *quitting = 0; };
        backend.setBetweenFrames([&script, &captures, actions, quitting](double dt) {
            if (*quitting < 0) script.advance(dt, actions);
            if (*quitting >= 0 && (captures.pending == 0 || (*quitting)++ >= kQuitGraceFrames))
                engine::Director::getInstance()->end();
        });
    }
    GameApplication app;
    int status = app.run(options);
    // Whatever is still asked for when the loop ends is written by the director's end; a failure shows here.
    if (status == 0 && captures.failed > 0) status = 1;
    // A player's file the store would not open was kept as it is: said once more where the user looks, and the
    // run counts as failed.
    const LocalDBManager* store = LocalDBManager::getInstance();
    if (store->IsPlayerFileUnreadable()) {
        std::fprintf(stderr, "lexavine: %s\n", store->GetPlayerFileProblem().c_str());
        if (status == 0) status = 1;
    }
    // So is a write the file refused during play: the game went on, but what it did not store is gone.
    if (store->IsWriteRefused()) {
        std::fprintf(stderr, "lexavine: %s\n", store->GetWriteProblem().c_str());
        if (status == 0) status = 1;
    }
    return status;
}
