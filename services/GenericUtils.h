#pragma once
// The addresses the game opens: the app's store page, the support mail, the privacy page and the invitation
// mail and text. Each opens through the engine's open-URL facility (https, mailto and sms only). Main thread only.
#include <string>

class GenericUtils {
public:
    static GenericUtils* getInstance();

    std::string GetAppDownloadLink() const;
    void OpenAppRatingsURL();
    void SendSupportMail();
    void OpenPrivacyPolicy();
    // The invitation mail through the share sheet.
    void SendAppAndroidShareMail();
    void SendAppShareMail();
    void SendAppSMS();

    // The support mail's address for a player id (percent-encoded, so no id can add fields to the mail).
    static std::string SupportMailAddress(const std::string& guid);
    // Percent-encodes everything but the unreserved characters.
    static std::string PercentEncode(const std::string& text);

    static const char* const kAppId;
    static const char* const kAppVersion;

private:
    GenericUtils() = default;
    static void open(const std::string& address);
};
