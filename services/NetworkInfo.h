#pragma once
// The bridge to the Java connectivity class: the current connection type and the changes it reports
// ("OnConnectivityEventJniCallback"), handed to the listeners on the main thread.
#include <string>

class JavaBridge;
class NetworkInfoEventListener;

class NetworkInfo {
public:
    enum ConnectionTypes { ConnectionNone = 0, ConnectionWifi = 1, ConnectionMobile = 2 };

    // Registers the native callback before it creates the Java object.
    static bool Init();
    // The Java type text; "unknown" when empty (also when the bridge is not bound).
    static std::string GetConnectionTypeString();
    static std::string GetCarrierName();
    // Exactly "wifi" gives wifi, "mobile" mobile, anything else none.
    static ConnectionTypes GetConnectionType();
    static bool IsConnected();
    // Listeners are not owned; each is held at most once; null is ignored.
    static void AddNetworkInfoEventListener(NetworkInfoEventListener* listener);
    static void RemoveNetworkInfoEventListener(NetworkInfoEventListener* listener);

    static const JavaBridge& Bridge();
};

class NetworkInfoEventListener {
public:
    virtual ~NetworkInfoEventListener() = default;
    virtual void OnConnectivityChanged(NetworkInfo::ConnectionTypes type) = 0;
};
