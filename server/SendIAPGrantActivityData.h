#pragma once
// The hooks that would report grants to the server. No game flow sends a server request, so they do nothing.
class SendIAPGrantActivityData {
public:
    static SendIAPGrantActivityData* getInstance();

    // The referral reward, reported once the player has solved childlevel 12.
    void SendUserReferGrantData() {}

private:
    SendIAPGrantActivityData() = default;
    static SendIAPGrantActivityData* ptrInstance;
};
