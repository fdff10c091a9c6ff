// Renders the consent notice, the opt-out page, the tracking popup and the earn-coins popup with the software
// renderer and writes a picture of each, for looking at the layout of a frame size:
//   services_capture --offscreen --size 1536x2048 --writable DIR/   ->  DIR/consent.png, optout.png, att.png,
//   earncoins.png
#include <string>

#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "tests/core/capture/CaptureSupport.h"

namespace {

struct Shot {
    _viewtypes popup;
    const char* file;
};
const Shot kShots[] = {{POPUP_CONSENT, "consent.png"},
                       {POPUP_OPT_OUT, "optout.png"},
                       {POPUP_ATT, "att.png"},
                       {POPUP_EARN_COINS, "earncoins.png"}};

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = capturetool::addStepsNode();
        // Loading takes well under two seconds; then each popup is opened, pictured and closed in turn.
        float at = 2.0f;
        for (const Shot& shot : kShots) {
            const Shot* s = &shot;
            const std::string name = s->file;
            steps->scheduleOnce([s](float) { ViewManager::GetInstance()->showPopupView(s->popup); }, at, "open " + name);
            steps->scheduleOnce([s](float) { capturetool::capture(s->file); }, at + 0.5f, "capture " + name);
            steps->scheduleOnce([s](float) { ViewManager::GetInstance()->closePopupView(s->popup); }, at + 0.8f,
                                "close " + name);
            at += 1.0f;
        }
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, at, "end");
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    return capturetool::runCapture<CaptureApplication>(argc, argv, "services_capture", LEXAVINE_RESOURCES_BUILD_DIR);
}
