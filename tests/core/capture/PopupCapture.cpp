// Renders the message popup, the wait popup and a toast over the loading screen with the software renderer and
// writes one picture of each, for looking at the layout of a frame size:
//   core_uikit_capture --offscreen --size 1536x2048 --writable DIR/   ->  DIR/message.png, wait.png, toast.png
#include <cstdio>
#include <string>

#include "core/Events.h"
#include "core/GameApplication.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/MessagePopupView.h"
#include "core/ViewManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/core/capture/CaptureSupport.h"

namespace {

using capturetool::capture;

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = capturetool::addStepsNode();
        // Loading takes well under a second; the steps then show each piece in turn.
        steps->scheduleOnce([](float) { showMessage(); }, 2.0f, "message");
        steps->scheduleOnce([](float) { capture("message.png"); }, 2.5f, "message capture");
        steps->scheduleOnce([](float) { showWait(); }, 3.0f, "wait");
        steps->scheduleOnce([](float) { capture("wait.png"); }, 3.5f, "wait capture");
        steps->scheduleOnce([](float) { showToast(); }, 4.0f, "toast");
        steps->scheduleOnce([](float) { capture("toast.png"); }, 7.0f, "toast capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 7.5f, "end");
        return true;
    }

private:
    static void showMessage() {
        ViewManager* views = ViewManager::GetInstance();
        views->switchView(VIEW_LOADING);
        auto* popup = static_cast<MessagePopupView*>(GlobalSettingManager::getInstance()->GetCustomMessagePopup());
        LanguageManager* texts = LanguageManager::getInstance();
        popup->SetParams(texts->getLangString("close_app"), texts->getLangString("close_appyesno"), true, [] {},
                         [] {});
        views->showPopupView(POPUP_MESSAGE);
    }
    static void showWait() {
        ViewManager::GetInstance()->closePopupView(POPUP_MESSAGE);
        GlobalSettingManager::getInstance()->SetLoginType(LOGIN_FACEBOOK);
        EventShowWait event;
        EventManager::FireEvent(event);
    }
    static void showToast() {
        EventHideWait event;
        EventManager::FireEvent(event);
        ViewManager::GetInstance()->switchView(VIEW_LOADING);
        GlobalSettingManager::getInstance()->ShowToastMessage("Reward Video ", "50 Coins have been credited");
    }
};

}  // namespace

int main(int argc, char** argv) {
    return capturetool::runCapture<CaptureApplication>(argc, argv, "core_uikit_capture",
                                                       LEXAVINE_RESOURCES_BUILD_DIR);
}
