#pragma once
// The hooks that would report grants to the server. No game flow sends a server request, so they do nothing.
#include <string>

#include "server/IRequestCallBack.h"

class SendIAPGrantActivityData : public IRequestCallBack {
public:
    static SendIAPGrantActivityData* getInstance();

    // The referral reward, reported once the player has solved childlevel 12.
    void SendUserReferGrantData() {}
    // An ad's grant: its name, "Coins", the amount as decimal text and the ad's source.
    void SendAdGrantData(std::string name, std::string currency, std::string amount, std::string source) {}
    void GetSettingsFromServer() {}
    void Callback(BaseNetworkOp* op, const void* userData) override {}

private:
    SendIAPGrantActivityData() = default;
    static SendIAPGrantActivityData* ptrInstance;
};
