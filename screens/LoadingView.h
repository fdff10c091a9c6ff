#pragma once
// The loading screen (view 11): the logo and a progress bar over the month's background. While the loading
// state is 1 it runs the start-up steps one per frame, the bar going from 10 to 90 percent; the last step
// creates every other view and routes the login. It stays in the scene for the whole run and also runs the
// day's tasks of a returning guest and the retry of the offline Facebook route.
#include "core/BaseView.h"

class CustomSlider;
class EventGuestPerformDailyTasks;
class EventInternetAvailable;
namespace engine {
class Sprite;
}

class LoadingView : public BaseView {
public:
    // The logo's width as a share of the visible width, the same in every layout class.
    static constexpr float kLogoWidthShare = 0.56f;

    LoadingView();
    ~LoadingView() override;

    bool init() override;
    void LoadDataInUI() override;
    void UnLoadUITasks() override {}

    void OnPerformLoadingTasks(float);
    void PerformInitLoadingTasks(float);
    // The steps of the counter's values 0 to 5: nothing, then GameManager::InitializeStep1 to InitializeStep5.
    void PerformInitLoadingTask1();
    void PerformInitLoadingTask2();
    void PerformInitLoadingTask3();
    void PerformInitLoadingTask4();
    void PerformInitLoadingTask5();
    void PerformInitLoadingTask6();
    // Analytics with the player's id.
    void PerformInitLoadingTask7();
    // The run's ads flag and the ad bridge.
    void PerformInitLoadingTask8();
    // The remaining managers, all views and the login routing.
    void PerformInitLoadingTask9();

    void OnDoDailyTasks(EventGuestPerformDailyTasks* event);
    void OnTriggerDailyTasks(float);
    // Daily rewards, the daily puzzle and the player's server commands, in this order.
    void PerformDailyTasks();
    void OnInternetAvailable(EventInternetAvailable* event);

    int getBarPercent() const;
    int getStepCounter() const { return _stepCounter; }
    engine::Sprite* getLogo() const { return _logo; }
    engine::Node* getProgressBar() const;

private:
    CustomSlider* _progressBar = nullptr;
    engine::Sprite* _logo = nullptr;
    int _stepCounter = 0;
};
