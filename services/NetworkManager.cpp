/*
 * Reduces the connection type to one flag and runs the installed handler on each report of a
 * connection, even when the flag was already true.
 */
#include "services/NetworkManager.h"

namespace {
std::function<void()>& internetAvailable() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

NetworkManager* NetworkManager::getInstance() {
    static NetworkManager* instance = new NetworkManager();
    return instance;
}

void NetworkManager::Initialize() {
    _available = true;
    NetworkInfo::Init();
    // Listening alone would not deliver the present state, so it is handled by hand; a handler
    // must be installed earlier to hear of it.
    OnConnectivityChanged(NetworkInfo::GetConnectionType());
    NetworkInfo::AddNetworkInfoEventListener(this);
}

void NetworkManager::OnConnectivityChanged(NetworkInfo::ConnectionTypes type) {
    _available = type != NetworkInfo::ConnectionNone;
    if (_available && internetAvailable()) internetAvailable()();
}

void NetworkManager::SetInternetAvailableHandler(std::function<void()> handler) {
    internetAvailable() = std::move(handler);
}
