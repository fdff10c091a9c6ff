// lexavine-demo: a headless run of a small demo scene (a ring of letter tiles that pop in, turn and fade) for a
// number of frames; exits 0 when the scene ran and ended cleanly.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {
class DemoApp : public engine::Application {
public:
    // Builds the whole scene before handing it to the director: view first, then the design
    // resolution, then the window size that the tile positions are computed from.
    bool applicationDidFinishLaunching() override {
        using namespace engine;
        Director* director = Director::getInstance();
        // A view that is already set is kept; one is created only when there is none.
        if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("lexavine-demo"));
        director->getOpenGLView()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::NO_BORDER);
        director->setAnimationInterval(1.0 / 60);
        Scene* scene = Scene::create();
        Layer* ring = Layer::create();
        scene->addChild(ring);
        const Size win = director->getWinSize();
        for (int i = 0; i < 7; ++i) {
            Node* tile = Node::create();
            tile->setContentSize(Size(120, 120));
            tile->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            // Seven tiles spread evenly round a full circle, about 51.4 degrees apart. Tile 0 has
            // angle 0 and sits 300 to the right of the centre; with a 1080 by 1920 window that is
            // (840, 640).
            const float angle = static_cast<float>(i) * 6.2831853f / 7;
            tile->setPosition(win.width / 2 + 300 * std::cos(angle), win.height / 3 + 300 * std::sin(angle));
            // Starts at nothing so that the ScaleTo below has something to grow from.
            tile->setScale(0);
            // Each tile waits 0.05 s longer than the one before, so tile 6 starts at 0.3 s and
            // reaches full size at 0.6 s. The endless turn has to stand last, since nothing placed
            // after it would get to run.
            tile->runAction(
                Sequence::create({DelayTime::create(0.05f * i), EaseBackOut::create(ScaleTo::create(0.3f, 1)),
                                  RepeatForever::create(RotateBy::create(1, -90))}));
            ring->addChild(tile, i);
        }
        ring->schedule([](float) { ++_ticks; }, 1.0f, "tick");
        director->runWithScene(scene);
        return true;
    }
    // Static, so the capture-free timer lambda can count into it and main() can read it after the
    // run.
    static int _ticks;
};
int DemoApp::_ticks = 0;
}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    // Set before parsing so that it is only a default: 300 frames at 1/60 s are 5 seconds.
    options.frames = 300;
    std::string error;
    if (!engine::RunOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "lexavine-demo: %s\n", error.c_str());
        return 2;
    }
    // Set after parsing, so no argument can switch it off.
    options.headless = true;
    DemoApp app;
    int status = app.run(options);
    std::printf("lexavine-demo: %d frames, %d timer ticks, status %d\n", options.frames, DemoApp::_ticks, status);
    return status;
}
