#pragma once
// What every capture program shares: writing the current frame to a file, and a main that runs the game's
// application subclass offscreen with the desktop program's options (the build's resources when none given).
#include <cstdio>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/render/Capture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace capturetool {

// Writes the next rendered frame to the writable folder; says where, or that it failed.
inline void capture(const char* file) {
    engine::utils::captureScreen(
        [](bool ok, const std::string& path) { std::printf("%s %s\n", ok ? "wrote" : "failed", path.c_str()); },
        file);
}

// A node in the running scene that carries a program's timed steps.
inline engine::Node* addStepsNode() {
    engine::Node* steps = engine::Node::create();
    engine::Director::getInstance()->getRunningScene()->addChild(steps);
    return steps;
}

template <class App>
int runCapture(int argc, char** argv, const char* program, const char* resources) {
    engine::RunOptions options;
    std::string error;
    if (!engine::RunOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 2;
    }
    if (options.resourceRoot.empty()) options.resourceRoot = resources;
    engine::sdl::install();
    App app;
    return app.run(options);
}

}  // namespace capturetool
