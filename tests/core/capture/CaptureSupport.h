#pragma once
// Shared parts of the capture tools: a screen capture that says where it went, and the tool's main (options,
// the generated tree of this build as the default resources, the SDL backend, the run).
#include <cstdio>
#include <string>

#include "core/GameApplication.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/render/Capture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace capturetool {

inline void capture(const char* file) {
    engine::utils::captureScreen(
        [](bool ok, const std::string& path) { std::printf("%s %s\n", ok ? "wrote" : "failed", path.c_str()); },
        file);
}

// The game, launched as usual, with a node on its scene that the tool schedules its steps on.
class StepsApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = engine::Node::create();
        engine::Director::getInstance()->getRunningScene()->addChild(steps);
        scheduleSteps(steps);
        return true;
    }

protected:
    virtual void scheduleSteps(engine::Node* steps) = 0;
};

// Runs App (a GameApplication that schedules its captures) with the program's options.
template <class App>
int run(const char* name, int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::RunOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 2;
    }
    if (options.resourceRoot.empty()) options.resourceRoot = LEXAVINE_RESOURCES_BUILD_DIR;
    engine::sdl::install();
    App app;
    return app.run(options);
}

}  // namespace capturetool
