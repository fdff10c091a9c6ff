/*
 * Answers device questions by calling one Java object, which is bound on demand. The wrappers
 * reach the bridge through bound(), which runs Init if no attempt was made yet; after a failed
 * attempt they answer an empty text or false. Bridge() returns the same object without triggering
 * a binding.
 */
#include "services/General.h"

#include "engine/base/Log.h"
#include "services/JavaBridge.h"

namespace {
// Positions in the method table below; both must keep the same order.
enum Method { kGetUUID, kGetOSVersion, kIsDeviceTablet, kRemoveSplashScreen };

JavaBridge& bridge() {
    // With no Init signature given, bind succeeds once the object is held and calls no Java Init.
    static JavaBridge b(JavaBinding{"com/corvantel/General/General",
                                    {{"GetUUID", "()Ljava/lang/String;"},
                                     {"GetOSVersion", "()Ljava/lang/String;"},
                                     {"IsDeviceTablet", "()Z"},
                                     {"RemoveSplashScreen", "()V"}}});
    return b;
}

bool g_bindAttempted = false;

const JavaBridge& bound() {
    if (!g_bindAttempted) General::Init();
    return bridge();
}

void tabletTrace(const char* text) { engine::logWithTag(engine::LogLevel::Error, "Quoinbury-android", "%s", text); }
}  // namespace

bool General::Init() {
    // Set before the outcome is known, so a failure also counts as the attempt and bound() does
    // not repeat it at every call.
    g_bindAttempted = true;
    return bridge().bind();
}

std::string General::GetUUID() { return bound().callString(kGetUUID); }

std::string General::GetOSVersion() { return bound().callString(kGetOSVersion); }

bool General::IsDeviceTablet() {
    // Taken first so that the traces below report the state after the binding attempt.
    const JavaBridge& b = bound();
    tabletTrace(engine::jni::Env() ? "TabletTest: env is valid, calling IsDevice tablet method"
                                   : "TabletTest: env is not valid, calling IsDevice tablet method");
    tabletTrace(b.isBound() ? "TabletTest: g_Obj is valid, calling IsDevice tablet method"
                            : "TabletTest: g_Obj is not valid, calling IsDevice tablet method");
    bool tablet = b.callBool(kIsDeviceTablet);
    tabletTrace(tablet ? "TabletTest: In IsDeviceTablet method, We have a tablet device"
                       : "TabletTest: In IsDeviceTablet method, We do not have a tablet device");
    return tablet;
}

void General::HideSplashScreen() { bound().callVoid(kRemoveSplashScreen); }

void General::RequestAdAccess() {}

bool General::IsATTCheckEnabled() { return false; }

const JavaBridge& General::Bridge() { return bridge(); }
