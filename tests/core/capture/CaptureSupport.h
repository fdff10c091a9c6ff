#pragma once
// Shared parts of the capture tools: a screen capture that says where it went, and the tool's main (options,
// the generated tree of this build as the default resources, the SDL backend, the run).
#include <cstdio>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Capture.h"

namespace capturetool {

inline void capture(const char* file) {
    engine::utils::captureScreen(
        [](bool ok, const std::string& path) { std::printf("%s %s\n", ok ? "wrote" : "failed", path.c_str()); },
        file);
}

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
