/*
 * The hidden view's timer calls the model, and the model asks the shared queue to run its waiting
 * batch. A command therefore runs some time after AddCommand returns. The view owns its model and
 * controller, while the queue is a separate singleton that lasts until destroyInstance.
 */
#include "core/ProcessingManager.h"

ProcessingManager* ProcessingManager::ptrInstance = nullptr;

ProcessingManager* ProcessingManager::getInstance() {
    if (!ptrInstance) ptrInstance = new ProcessingManager();
    return ptrInstance;
}

void ProcessingManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

ProcessingManager::~ProcessingManager() {
    // Commands still waiting are deleted without being run.
    for (IBaseCommand* command : _commands) delete command;
}

void ProcessingManager::AddCommand(IBaseCommand* command) { _commands.push_back(command); }

bool ProcessingManager::ProcessCommands() {
    if (_commands.empty()) return false;
    // The count is fixed at the start: with two commands queued and the first adding a third, two
    // run and the third stays. A null entry is taken off and skipped.
    for (std::size_t pending = _commands.size(); pending > 0; --pending) {
        // Taken out before it runs, so a command that queues another one appends behind the current batch.
        IBaseCommand* command = _commands.front();
        _commands.pop_front();
        if (command) {
            command->Execute();
            delete command;
        }
    }
    return true;
}

bool ProcessingModel::ProcessEventLoop() {
    ProcessingManager* queue = ProcessingManager::getInstance();
    return queue->AreCommandsAvailable() ? queue->ProcessCommands() : false;
}

ProcessingView::ProcessingView() {
    // The model comes first because the controller is handed its pointer.
    _model = new ProcessingModel();
    _controller = new ProcessingController(this, _model);
}

// The controller and the model live as long as the view.
ProcessingView::~ProcessingView() {
    delete _controller;
    delete _model;
}

bool ProcessingView::init() {
    if (!BaseView::init()) return false;
    schedule(engine::schedule_selector(&ProcessingView::onProcessingloop), 5.0f);
    setVisible(false);
    return true;
}

void ProcessingView::onProcessingloop(float) {
    if (_model) _model->ProcessEventLoop();
}
