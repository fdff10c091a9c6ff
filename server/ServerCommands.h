#pragma once
// The stored server commands: the managers load the pending rows of their table and queue one command per row,
// at most once per run; each command does its work on the command queue and then marks its row completed.
#include <map>
#include <vector>

#include "core/IBaseCommand.h"
#include "server/IRequestCallBack.h"
#include "server/ServerRecords.h"

// A per-player command: 2 ads on, 3 ads off, 4 credit coins.
class UserCommands : public IBaseCommand {
public:
    explicit UserCommands(_UserGlobalCommand command) : _command(std::move(command)) {}
    // True only for a coin credit that succeeded.
    bool Execute() override;

private:
    _UserGlobalCommand _command;
};

// A server-wide command: 201 replaces the word data of one sublevel (1 to 12 rows and columns, at least one word).
class GlobalCommands : public IBaseCommand {
public:
    explicit GlobalCommands(_UserGlobalCommand command) : _command(std::move(command)) {}
    bool Execute() override;
    void ChangeSublevel();

private:
    _UserGlobalCommand _command;
};

class UserCommandsManager : public IRequestCallBack {
public:
    static UserCommandsManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    void Initialize() { AddPendingCommandToProcessingLoop(); }
    void AddPendingCommandToProcessingLoop();
    // Would fetch new commands from the server; no request is sent.
    void SendGetUserCommands() {}
    // The fetch's answer: new commands are stored and queued.
    void Callback(BaseNetworkOp* op, const void* userData) override;
    // Stores each command whose id has no row yet as pending and queues it.
    void SaveNewUserCommandInDB(std::vector<_UserGlobalCommand>& commands);
    const std::map<int, _UserGlobalCommand>& GetQueuedCommands() const { return _queued; }

private:
    UserCommandsManager() = default;
    static UserCommandsManager* ptrInstance;

    std::map<int, _UserGlobalCommand> _queued;
};

class GlobalCommandsManager : public IRequestCallBack {
public:
    static GlobalCommandsManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    void Initialize() { AddPendingCommandToProcessingLoop(); }
    void AddPendingCommandToProcessingLoop();
    // Would fetch new commands from the server; no request is sent.
    void SendGetGlobalCommands() {}
    // The fetch's answer: new commands are stored and queued.
    void Callback(BaseNetworkOp* op, const void* userData) override;
    // Stores each command whose id has no row yet as pending and queues it.
    void SaveNewGlobalCommandInDB(std::vector<_UserGlobalCommand>& commands);
    const std::map<int, _UserGlobalCommand>& GetQueuedCommands() const { return _queued; }

private:
    GlobalCommandsManager() = default;
    static GlobalCommandsManager* ptrInstance;

    std::map<int, _UserGlobalCommand> _queued;
};
