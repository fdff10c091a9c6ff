// Renders the consent notice, the opt-out page, the tracking popup and the earn-coins popup with the software
// renderer and writes a picture of each, for looking at the layout of a frame size:
//   services_capture --offscreen --size 1536x2048 --writable DIR/   ->  DIR/consent.png, optout.png, att.png,
//   earncoins.png
#include <cstdio>
#include <string>

#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/render/Capture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

void capture(const char* file) {
    engine::utils::captureScreen(
        [](bool ok, const std::string& path) { std::printf("%s %s\n", ok ? "wrote" : "failed", path.c_str()); },
        file);
}

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = engine::Node::create();
        engine::Director::getInstance()->getRunningScene()->addChild(steps);
        struct Shot {
            _viewtypes popup;
            const char* file;
        };
        static const Shot kShots[] = {{POPUP_CONSENT, "consent.png"},
                                      {POPUP_OPT_OUT, "optout.png"},
                                      {POPUP_ATT, "att.png"},
                                      {POPUP_EARN_COINS, "earncoins.png"}};
        float at = 2.0f;
        for (const Shot& shot : kShots) {
            const Shot* s = &shot;
            steps->scheduleOnce([s](float) { ViewManager::GetInstance()->showPopupView(s->popup); }, at,
                                std::string("open ") + s->file);
            steps->scheduleOnce([s](float) { capture(s->file); }, at + 0.5f, std::string("capture ") + s->file);
            steps->scheduleOnce([s](float) { ViewManager::GetInstance()->closePopupView(s->popup); }, at + 0.8f,
                                std::string("close ") + s->file);
            at += 1.0f;
        }
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, at, "end");
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::RunOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "services_capture: %s\n", error.c_str());
        return 2;
    }
    if (options.resourceRoot.empty()) options.resourceRoot = LEXAVINE_RESOURCES_BUILD_DIR;
    engine::sdl::install();
    CaptureApplication app;
    return app.run(options);
}
