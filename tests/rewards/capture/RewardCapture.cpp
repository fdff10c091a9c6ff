// Renders the quests page, the claim-reward popup, the daily-reward popup and the rating popup with the software
// renderer and writes a picture of each, for looking at the layout of a frame size:
//   rewards_capture --offscreen --size 1536x2048 --writable DIR/  ->  quests.png, claim.png, daily.png, rating.png
#include "core/GameApplication.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "rewards/QuestManager.h"
#include "tests/core/capture/CaptureSupport.h"

namespace {

using capturetool::capture;

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        // If the base start-up fails, nothing is scheduled and the failure is passed on.
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = capturetool::addStepsNode();
        ViewManager* views = ViewManager::GetInstance();
        // All delays count from this start-up and not from the step before, so lengthening one
        // step means moving every later time too.
        steps->scheduleOnce(
            [views](float) {
                // Progress is added before the switch, so that the page already has it when it is
                // shown.
                QuestManager::getInstance()->IncrementTarget(QUEST_ACTION_GOOD_JOB, 5);
                QuestManager::getInstance()->IncrementTarget(QUEST_ACTION_POINTS, 20);
                views->switchView(VIEW_QUEST);
            },
            2.0f, "quests");
        steps->scheduleOnce([](float) { capture("quests.png"); }, 2.5f, "quests capture");
        steps->scheduleOnce(
            [views](float) {
                // The popup takes no argument, so the quest to claim is set before it opens.
                GlobalSettingManager::getInstance()->SetRewardClaimQuestId(5);
                views->showPopupView(POPUP_CLAIM_REWARD);
            },
            3.0f, "claim");
        // This capture waits 1.3 seconds after the opening, where the other popups get 0.5.
        steps->scheduleOnce([](float) { capture("claim.png"); }, 4.3f, "claim capture");
        steps->scheduleOnce([views](float) { views->closePopupView(POPUP_CLAIM_REWARD); }, 4.5f, "claim close");
        steps->scheduleOnce([views](float) { views->showPopupView(POPUP_DAILY_REWARD); }, 5.0f, "daily");
        steps->scheduleOnce([](float) { capture("daily.png"); }, 5.5f, "daily capture");
        steps->scheduleOnce([views](float) { views->closePopupView(POPUP_DAILY_REWARD); }, 6.0f, "daily close");
        steps->scheduleOnce([views](float) { views->showPopupView(POPUP_RATING); }, 6.5f, "rating");
        steps->scheduleOnce([](float) { capture("rating.png"); }, 7.0f, "rating capture");
        steps->scheduleOnce([views](float) { views->closePopupView(POPUP_RATING); }, 7.5f, "rating close");
        steps->scheduleOnce([views](float) { views->showPopupView(POPUP_INVITE_USER); }, 8.0f, "invite");
        steps->scheduleOnce([](float) { capture("invite.png"); }, 8.5f, "invite capture");
        steps->scheduleOnce([views](float) { views->closePopupView(POPUP_INVITE_USER); }, 9.0f, "invite close");
        // The last popup is not closed, because the run ends one second after it opens.
        steps->scheduleOnce([views](float) { views->showPopupView(POPUP_PROMO); }, 9.5f, "promo");
        steps->scheduleOnce([](float) { capture("promo.png"); }, 10.0f, "promo capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 10.5f, "end");
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    return capturetool::runCapture<CaptureApplication>(argc, argv, "rewards_capture", LEXAVINE_RESOURCES_BUILD_DIR);
}
