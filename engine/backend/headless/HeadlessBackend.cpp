/*
 * Runs an application without display or input by stepping the director at a fixed interval until
 * it ends or the requested number of frames is done. A failed launch returns 1 before any step.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"

namespace engine {
namespace headless {

void install(const Size& frameSize) {
    GLView::setDefaultFrameSize(frameSize);
    GLView::setFactory(nullptr);
}

int HeadlessBackend::run(Application& app, const RunOptions& options) {
    install(options.frameSize);
    if (!app.launch()) {
        logWithTag(LogLevel::Error, "engine", "applicationDidFinishLaunching failed");
        return 1;
    }
    Director* director = Director::getInstance();
    const double dt = director->getAnimationInterval();
    for (int frame = 0; (options.frames < 0 || frame < options.frames) && !director->isEnded(); ++frame) {
        director->mainLoop(dt);
        // The run clock moves by the same dt as the step, so time follows the frame count and not
        // the wall clock.
        advanceRunClock(dt);
    }
    director->end();
    return 0;
}

}  // namespace headless
}  // namespace engine
