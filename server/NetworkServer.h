#pragma once
// One function per server endpoint: each creates its request object with the body, the receiver (may be null)
// and the user data, sends it and returns the request id. 0 means nothing was sent: the API address (a build
// setting, empty by default) is not an https address ending in "/", and the op was destroyed unanswered.
#include <cstdint>
#include <string>

class IRequestCallBack;

class NetworkServer {
public:
    enum ErrorCode { ERROR_NONE = 0 };

    static void Init() {}
    static void Dispose() {}
    static void Update() {}
    static std::string ErrorCodeToString(ErrorCode) { return "0"; }
    static int ErrorStringToCode(const std::string&) { return 0; }

    static uint32_t Login(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    static uint32_t SublevelStarted(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    // The id ends the path as one percent-encoded segment.
    static uint32_t SublevelCompleted(std::string id, const std::string& body, IRequestCallBack* receiver,
                                      std::string userData = {});
    static uint32_t SetUserPreference(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    static uint32_t CheckDailyPuzzleData(const std::string& body, IRequestCallBack* receiver,
                                         std::string userData = {});
    static uint32_t DailyPuzzleStarted(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    static uint32_t DailyPuzzleCompleted(std::string id, const std::string& body, IRequestCallBack* receiver,
                                         std::string userData = {});
    static uint32_t GetUserCommands(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    static uint32_t MarkUserCommands(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    static uint32_t GetGlobalCommands(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    static uint32_t SetUserNTokenData(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    static uint32_t SendUserPrefLang(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    static uint32_t SendUserReferGrant(const std::string& body, IRequestCallBack* receiver, std::string userData = {});
    static uint32_t GetSettingsFromServer(const std::string& body, IRequestCallBack* receiver,
                                          std::string userData = {});
    static uint32_t SetUserQuestsData(const std::string& body, IRequestCallBack* receiver, std::string userData = {});

    // The API address requests go to.
    static const std::string& GetApiBaseAddress();
    static void SetApiBaseAddressForTesting(std::string address);
    // An https address with a host, ending in "/".
    static bool IsValidBaseAddress(const std::string& address);
};
