/*
 * Asks Java for the connection type and the carrier as text, maps the type to an enum and tells
 * listeners when Java signals a change. The Java event carries no data, so reportChange asks for
 * the type afresh and hands that one value to the listeners. Queries go to Java again on each
 * call; the stored texts are not used as a cache.
 */
#include "services/NetworkInfo.h"

#include <algorithm>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "services/JavaBridge.h"

namespace {
// Indexes into the method table in bridge(); reorder both together.
enum Method { kConnectionType, kCarrierName };

std::vector<NetworkInfoEventListener*>& listeners() {
    static std::vector<NetworkInfoEventListener*> set;
    return set;
}
std::string g_lastType;
std::string g_lastCarrier;

void reportChange() {
    NetworkInfo::ConnectionTypes type = NetworkInfo::GetConnectionType();
    // The loop runs over a copy, so a listener may add or remove entries from its handler without
    // invalidating the iteration. One removed during the round is still called from the copy and
    // must stay alive until the round ends.
    std::vector<NetworkInfoEventListener*> current = listeners();
    for (NetworkInfoEventListener* listener : current) listener->OnConnectivityChanged(type);
}

void JNICALL onConnectivityEvent(JNIEnv*, jobject) { engine::JniHelper::runOnMainThreadOrNow(reportChange); }

JavaBridge& bridge() {
    static JavaBridge b(JavaBinding{"com/corvantel/NetworkDetails/NetworkInfo",
                                    {{"NetworkInfo_ConnectionType", "()Ljava/lang/String;"},
                                     {"NetworkInfo_CarrierName", "()Ljava/lang/String;"}},
                                    {engine::jni::native("OnConnectivityEventJniCallback", "()V", onConnectivityEvent)},
                                    true});
    return b;
}
}  // namespace

bool NetworkInfo::Init() { return bridge().bind(); }

std::string NetworkInfo::GetConnectionTypeString() {
    g_lastType = bridge().callString(kConnectionType);
    // "unknown" matches neither name in GetConnectionType, so an empty answer counts as
    // ConnectionNone and IsConnected gives false.
    if (g_lastType.empty()) g_lastType = "unknown";
    return g_lastType;
}

std::string NetworkInfo::GetCarrierName() {
    g_lastCarrier = bridge().callString(kCarrierName);
    return g_lastCarrier;
}

NetworkInfo::ConnectionTypes NetworkInfo::GetConnectionType() {
    std::string type = GetConnectionTypeString();
    if (type == "wifi") return ConnectionWifi;
    if (type == "mobile") return ConnectionMobile;
    return ConnectionNone;
}

bool NetworkInfo::IsConnected() { return GetConnectionType() != ConnectionNone; }

void NetworkInfo::AddNetworkInfoEventListener(NetworkInfoEventListener* listener) {
    auto& set = listeners();
    if (listener && std::find(set.begin(), set.end(), listener) == set.end()) set.push_back(listener);
}

void NetworkInfo::RemoveNetworkInfoEventListener(NetworkInfoEventListener* listener) {
    auto& set = listeners();
    // Removing a listener that is not in the list, or null, leaves the list unchanged.
    set.erase(std::remove(set.begin(), set.end(), listener), set.end());
}

const JavaBridge& NetworkInfo::Bridge() { return bridge(); }
