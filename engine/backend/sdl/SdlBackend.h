#pragma once
// The desktop backend: a non-resizable window of the frame size (optionally shown smaller), or offscreen with
// the software renderer and no display. Mouse = touch 0, fingers = touches 1, 2, ...; Escape and AC_Back = key 6;
// minimise / restore = background / foreground; closing the window ends the director.
#include <functional>
#include <string>

#include "engine/base/Application.h"

namespace engine {
namespace sdl {

class SdlBackend : public Backend {
public:
    // Runs before every frame step with the step's dt (automation such as the input script).
    void setBetweenFrames(std::function<void(double dt)> callback) { _betweenFrames = std::move(callback); }
    int run(Application& app, const RunOptions& options) override;

private:
    std::function<void(double)> _betweenFrames;
};

// Makes Application::run use an SdlBackend (kept for the process).
SdlBackend& install();

}  // namespace sdl
}  // namespace engine
