#pragma once
// Device facts from the app's Java part: the device id that becomes the player's Guid, the OS version, the tablet
// test and the removal of the splash screen. Main thread only. Bound by the first use; a failed binding is not
// retried by the wrappers, only by a direct Init.
#include <string>

class JavaBridge;

class General {
public:
    static bool Init();
    static std::string GetUUID();
    static std::string GetOSVersion();
    static bool IsDeviceTablet();
    static void HideSplashScreen();
    static void RequestAdAccess();
    static bool IsATTCheckEnabled();

    static const JavaBridge& Bridge();
};
