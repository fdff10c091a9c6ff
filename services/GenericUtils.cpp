#include "services/GenericUtils.h"

#include "data/LocalDBManager.h"
#include "engine/base/Application.h"
#include "services/NativeShareHelper.h"

const char* const GenericUtils::kAppId = "AppId-9-And";
const char* const GenericUtils::kAppVersion = "1.0.21";

GenericUtils* GenericUtils::getInstance() {
    static GenericUtils* instance = new GenericUtils();
    return instance;
}

void GenericUtils::open(const std::string& address) {
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(address);
}

std::string GenericUtils::GetAppDownloadLink() const { return LEXAVINE_STORE_PAGE; }

void GenericUtils::OpenAppRatingsURL() { open(GetAppDownloadLink()); }

void GenericUtils::OpenPrivacyPolicy() { open(LEXAVINE_PRIVACY_PAGE); }

std::string GenericUtils::PercentEncode(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string GenericUtils::SupportMailAddress(const std::string& guid) {
    return std::string("mailto:") + LEXAVINE_SUPPORT_MAIL + "?" + "subject=Hi" + "&" + "body=" + "U-'" +
           PercentEncode(guid) + "'" + "%0A" + kAppId + "%0A" + "V-'" + kAppVersion + "'" + "%0A" +
           "Please%20write%20your%20comments%20below" + "%0A" + "%0A";
}

void GenericUtils::SendSupportMail() { open(SupportMailAddress(LocalDBManager::getInstance()->getUserGuid())); }

void GenericUtils::SendAppAndroidShareMail() {
    NativeShareHelper::getInstance()->ShareEmail(NativeShareHelper::kInviteSubject,
                                                 std::string("Lexavine") + "\n" + NativeShareHelper::kInviteTagline +
                                                     "\n\n" + GetAppDownloadLink());
}

void GenericUtils::SendAppShareMail() {
    open(std::string("mailto:") + "?" + "subject=Hey,%20Check%20out%20this%20cool%20game" + "&" + "body=" +
         "Lexavine" + "%0A" + "Play%20this%20cool%20game%20,%20It%20combines%20word%20forming%20with%20word%20search" +
         "%0A" + "%0A" + GetAppDownloadLink());
}

void GenericUtils::SendAppSMS() {
    open(std::string("sms:") + "&" + "body=" + "Lexavine%20-%20Hey!%20Can%20you%20solve%20this%20challenging%20word%20puzzle" +
         "%0A" + GetAppDownloadLink());
}
