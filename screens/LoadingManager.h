#pragma once
// The loading state: while it is 1 the loading view, when shown, runs its start-up steps.
enum _enumloadingState { LOADING_STATE_IDLE = 0, LOADING_STATE_RUNNING = 1 };

class LoadingManager {
public:
    static LoadingManager* GetInstance();
    static void destroyInstance();

    void SetLoadingState(_enumloadingState state) { _state = state; }
    _enumloadingState GetLoadingState() const { return _state; }

private:
    LoadingManager() = default;
    static LoadingManager* ptrInstance;

    _enumloadingState _state = LOADING_STATE_IDLE;
};
