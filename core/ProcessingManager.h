#pragma once
// The one command queue of the process and the invisible view whose 5-second tick drains it on the main
// thread. The queue owns its commands: each runs once, oldest first, and is destroyed right after.
#include <deque>

#include "core/BaseView.h"
#include "core/IBaseCommand.h"

class ProcessingManager {
public:
    static ProcessingManager* getInstance();
    // Destroys the queued commands and drops the instance (test isolation).
    static void destroyInstance();

    // Takes ownership of a heap-allocated command; it runs at the earliest on the next tick.
    void AddCommand(IBaseCommand* command);
    bool AreCommandsAvailable() const { return !_commands.empty(); }
    // Runs the commands queued when the call began (ones they add wait for the next call); false when empty.
    bool ProcessCommands();

private:
    ProcessingManager() = default;
    ~ProcessingManager();
    static ProcessingManager* ptrInstance;

    std::deque<IBaseCommand*> _commands;
};

class ProcessingModel {
public:
    // ProcessCommands when a command is waiting, else false.
    bool ProcessEventLoop();
};

class ProcessingView;

class ProcessingController {
public:
    ProcessingController(ProcessingView* view, ProcessingModel* model) : _view(view), _model(model) {}

private:
    // The triple's links; the controller has no operation of its own yet.
    [[maybe_unused]] ProcessingView* _view;
    [[maybe_unused]] ProcessingModel* _model;
};

// View 12: never shown; its timer runs for the rest of the process.
class ProcessingView : public BaseView {
public:
    ProcessingView();
    ~ProcessingView() override;
    bool init() override;
    void onProcessingloop(float);

private:
    ProcessingController* _controller = nullptr;
    ProcessingModel* _model = nullptr;
};
