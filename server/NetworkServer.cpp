/*
 * Turns each endpoint call into an op on the heap and starts it through run, which settles who
 * frees it: with an id other than 0 the op deletes itself when its request ends, with 0 run
 * deletes it at once. The address the ops send to is one string for the whole process, and it is
 * checked anew at each send.
 */
#include "server/NetworkServer.h"

#include <cctype>

#include "server/NetworkOps.h"

#ifndef LEXAVINE_API_BASE_URL
#define LEXAVINE_API_BASE_URL ""
#endif

namespace {

// A static inside a function is built on first use, so the address is ready even for a caller that
// runs during static initialisation.
std::string& baseAddress() {
    static std::string address = LEXAVINE_API_BASE_URL;
    return address;
}

uint32_t run(BaseNetworkOp* op) {
    // A result of 0 also leaves the op's requestId at 0, so deleting it does not call the
    // receiver.
    uint32_t id = op->Execute();
    if (id == 0) delete op;  // nothing was sent: no answer will come
    return id;
}

}  // namespace

const std::string& NetworkServer::GetApiBaseAddress() { return baseAddress(); }

void NetworkServer::SetApiBaseAddressForTesting(std::string address) { baseAddress() = std::move(address); }

bool NetworkServer::IsValidBaseAddress(const std::string& address) {
    static const std::string kScheme = "https://";
    if (address.size() <= kScheme.size() + 1 || address.back() != '/') return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
    return address[kScheme.size()] != '/';
}

// As in the functions below, the body is copied into the op, but the receiver is kept as a pointer
// and must live until the request has ended.
uint32_t NetworkServer::Login(const std::string& body, IRequestCallBack* receiver, std::string userData) {
    return run(new LoginOp(body, receiver, std::move(userData)));
}
uint32_t NetworkServer::SublevelStarted(const std::string& body, IRequestCallBack* receiver, std::string userData) {
    return run(new SublevelStartOp(body, receiver, std::move(userData)));
}
// An empty id is left out by Send, and the PUT then goes to "userlevel/" itself.
uint32_t NetworkServer::SublevelCompleted(std::string id, const std::string& body, IRequestCallBack* receiver,
                                          std::string userData) {
    return run(new SublevelCompleteOp(std::move(id), body, receiver, std::move(userData)));
}
uint32_t NetworkServer::SetUserPreference(const std::string& body, IRequestCallBack* receiver, std::string userData) {
    return run(new SetUserPreferenceOp(body, receiver, std::move(userData)));
}
// The receiver gets a BaseNetworkOp; GetTypeCode tells it which class to cast to before it calls
// getDailyPuzzleData.
uint32_t NetworkServer::CheckDailyPuzzleData(const std::string& body, IRequestCallBack* receiver,
                                             std::string userData) {
    return run(new GetDailyPuzzleDataOp(body, receiver, std::move(userData)));
}
uint32_t NetworkServer::DailyPuzzleStarted(const std::string& body, IRequestCallBack* receiver,
                                           std::string userData) {
    return run(new DailyPuzzleStartOp(body, receiver, std::move(userData)));
}
uint32_t NetworkServer::DailyPuzzleCompleted(std::string id, const std::string& body, IRequestCallBack* receiver,
                                             std::string userData) {
    return run(new DailyPuzzleCompleteOp(std::move(id), body, receiver, std::move(userData)));
}
uint32_t NetworkServer::GetUserCommands(const std::string& body, IRequestCallBack* receiver, std::string userData) {
    return run(new GetUserCommandsOp(body, receiver, std::move(userData)));
}
uint32_t NetworkServer::MarkUserCommands(const std::string& body, IRequestCallBack* receiver, std::string userData) {
    return run(new MarkUserCommandsOp(body, receiver, std::move(userData)));
}
uint32_t NetworkServer::GetGlobalCommands(const std::string& body, IRequestCallBack* receiver, std::string userData) {
    return run(new GetGlobalCommandsOp(body, receiver, std::move(userData)));
}
uint32_t NetworkServer::SetUserNTokenData(const std::string& body, IRequestCallBack* receiver, std::string userData) {
    return run(new SetUserNTokenCommandsOp(body, receiver, std::move(userData)));
}
uint32_t NetworkServer::SendUserPrefLang(const std::string& body, IRequestCallBack* receiver, std::string userData) {
    return run(new SendUserPrefLangOp(body, receiver, std::move(userData)));
}
uint32_t NetworkServer::SendUserReferGrant(const std::string& body, IRequestCallBack* receiver,
                                           std::string userData) {
    return run(new SendUserReferGrantOp(body, receiver, std::move(userData)));
}
// This op has no reader of its own, so a receiver takes the settings from GetAnswer.
uint32_t NetworkServer::GetSettingsFromServer(const std::string& body, IRequestCallBack* receiver,
                                              std::string userData) {
    return run(new GetSettingsStateOp(body, receiver, std::move(userData)));
}
uint32_t NetworkServer::SetUserQuestsData(const std::string& body, IRequestCallBack* receiver, std::string userData) {
    return run(new SendUserQuestsDataOp(body, receiver, std::move(userData)));
}
