#pragma once
// The app's store page and the invitation mail; addresses open through the engine's open-URL facility.
#include <string>

class GenericUtils {
public:
    static GenericUtils* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    std::string GetAppDownloadLink();
    void OpenAppRatingsURL();
    // Hands the invitation mail to the share sheet.
    void SendAppAndroidShareMail();

private:
    GenericUtils() = default;
    static GenericUtils* ptrInstance;
};
