#pragma once
// No window and no video: views keep the draw list for queries and draw no pixels. Stepped by the test driver, or
// by run() for headless runs (a fixed dt, `--frames` steps or until Director::end()).
#include "engine/base/Application.h"

namespace engine {
namespace headless {

// Makes GLView::create build plain views of the frame size.
void install(const Size& frameSize);

class HeadlessBackend : public Backend {
public:
    int run(Application& app, const RunOptions& options) override;
};

}  // namespace headless
}  // namespace engine
