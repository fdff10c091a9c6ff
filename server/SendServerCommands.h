#pragma once
// The hook that would tell the server a user command was carried out. No request is sent, so it does nothing.
#include "server/IRequestCallBack.h"
#include "server/ServerRecords.h"

class SendServerCommands : public IRequestCallBack {
public:
    static SendServerCommands* getInstance();

    void SendMarkUserCommand(_UserGlobalCommand command) {}
    void Callback(BaseNetworkOp* op, const void* userData) override {}

private:
    SendServerCommands() = default;
    static SendServerCommands* ptrInstance;
};
