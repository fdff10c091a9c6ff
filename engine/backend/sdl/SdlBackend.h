#pragma once
// The desktop backend: a non-resizable window of the frame size (optionally shown smaller), or offscreen with
// the software renderer and no display. Mouse = touch 0, fingers = touches 1, 2, ...; Escape and AC_Back = key 6;
// minimise / restore = background / foreground; closing the window ends the director.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Application.h"

namespace engine {
class AudioBackend;

namespace sdl {

class SdlBackend : public Backend {
public:
    // Runs before every frame step with the step's dt (automation such as the input script).
    void setBetweenFrames(std::function<void(double dt)> callback) { _betweenFrames = std::move(callback); }
    int run(Application& app, const RunOptions& options) override;
    // Starts SDL for a run of these options ahead of run(), which otherwise does it first: the display (offscreen
    // when none opens) and the sound device. No window opens and nothing is drawn yet, so other start-up work
    // may still end the program. False when SDL cannot start (run() then fails too).
    bool prepare(const RunOptions& options);
    // After prepare(): whether the run draws offscreen (asked for, or no display opened).
    bool preparedOffscreen() const { return _prepared.offscreen; }
    // Runs once in the next run, right after its first frame has been stepped and shown (or at its end, when it
    // has none): a window shows its first screen while slower start-up work finishes. A status other than 0 ends
    // the run with that status.
    void setAfterFirstFrame(std::function<int()> check) { _afterFirstFrame = std::move(check); }

    // Offscreen a frame is drawn only when its pixels are asked for (a capture); every frame is still stepped
    // and visited. This draws every offscreen frame, as a window does (to measure what drawing costs); it may
    // change during a run.
    void setDrawEveryFrame(bool every);
    // Frames the last run drew (rasterised), captures included.
    uint64_t framesDrawn() const { return _framesDrawn; }

private:
    int runAfterFirstFrame();  // the status the check asks for (0 when none is set)
    struct Prepared {
        bool done = false, started = false, offscreen = false;
        std::shared_ptr<AudioBackend> player;  // null: no device (sound is recorded)
    };
    Prepared _prepared;
    std::function<void(double)> _betweenFrames;
    std::function<int()> _afterFirstFrame;
    bool _drawEveryFrame = false;
    uint64_t _framesDrawn = 0;
};

// Makes Application::run use an SdlBackend (kept for the process).
SdlBackend& install();

}  // namespace sdl
}  // namespace engine
