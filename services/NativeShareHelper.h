#pragma once
// The game's share texts, handed with the app's store page or a picture file to the share sheet. Creating it binds
// the share bridge. Main thread only.
#include <string>

class NativeShareHelper {
public:
    static NativeShareHelper* getInstance();
    // Drops the instance (test isolation); the bridge stays bound.
    static void destroyInstance();

    // Shares a picture of a word's page (or a badge) with the store page; always true.
    bool ShareWordMeaning(std::string picturePath);
    // The invitation by text message and by any app of the share sheet, with the store page; always true.
    bool ShareTextMessage();
    bool ShareOtherMessage();
    bool ShareEmail(std::string subject, std::string body);
    // The result of a share; nothing follows from it.
    static void OnNativeShareCallback(std::string text, bool success);

    static const char* const kBadgeText;
    static const char* const kPuzzleText;

private:
    NativeShareHelper();
    static NativeShareHelper* ptrInstance;
};
