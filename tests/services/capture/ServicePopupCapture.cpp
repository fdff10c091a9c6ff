// Renders the settings popup and the reminder-permission popup with the software renderer and writes a picture
// of each, for looking at the layout of a frame size:
//   services_capture --offscreen --size 1536x2048 --writable DIR/   ->  DIR/settings.png, notification.png
#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "tests/core/capture/CaptureSupport.h"

namespace {

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = capturetool::addStepsNode();
        ViewManager* views = ViewManager::GetInstance();
        steps->scheduleOnce([views](float) { views->showPopupView(POPUP_SETTINGS); }, 2.0f, "settings");
        steps->scheduleOnce([](float) { capturetool::capture("settings.png"); }, 2.5f, "settings capture");
        steps->scheduleOnce([views](float) { views->closePopupView(POPUP_SETTINGS); }, 3.0f, "settings close");
        steps->scheduleOnce([views](float) { views->showPopupView(POPUP_NOTIFICATION); }, 3.2f, "notification");
        steps->scheduleOnce([](float) { capturetool::capture("notification.png"); }, 3.7f, "notification capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 4.2f, "end");
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    return capturetool::runCapture<CaptureApplication>(argc, argv, "services_capture", LEXAVINE_RESOURCES_BUILD_DIR);
}
