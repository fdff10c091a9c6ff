#pragma once
// The game's connectivity flag, following the connection type; a connection reported as there announces that the
// internet is available.
#include <functional>

#include "services/NetworkInfo.h"

class NetworkManager : public NetworkInfoEventListener {
public:
    static NetworkManager* getInstance();

    // Sets the flag, binds the bridge, handles the current type as a change and starts listening.
    void Initialize();
    bool GetNetworkAvailable() const { return _available; }
    void OnConnectivityChanged(NetworkInfo::ConnectionTypes type) override;

    // Fires the internet-available event; installed by the application core, which owns the event bus.
    static void SetInternetAvailableHandler(std::function<void()> handler);

private:
    NetworkManager() = default;
    bool _available = false;
};
