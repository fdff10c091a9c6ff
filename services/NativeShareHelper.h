#pragma once
// The game's share texts, handed with the app's store page or a picture file to the share sheet. Creating it binds
// the share bridge. Main thread only; every share answers true (the sheet's answer is not shown to the player).
#include <string>

class NativeShareHelper {
public:
    static NativeShareHelper* getInstance();
    // Drops the instance (test isolation); the bridge stays bound.
    static void destroyInstance();

    // Shares a picture of a word's page (or a badge) with the store page.
    bool ShareWordMeaning(std::string picturePath);
    // The puzzle text with the store page, as a text message and through any other app.
    bool ShareTextMessage();
    bool ShareOtherMessage();
    // A mail with the subject and body as given; no result is waited for.
    bool ShareEmail(std::string subject, std::string body);
    // A puzzle picture with the other game's download address (its id placeholder stays unfilled).
    bool ShareGameGrid(std::string picturePath);
    // The result of a share; nothing follows from it.
    static void OnNativeShareCallback(std::string text, bool success);

    static const char* const kPuzzleText;
    static const char* const kBadgeText;
    static const char* const kInviteSubject;
    static const char* const kInviteTagline;

private:
    NativeShareHelper();
    static NativeShareHelper* ptrInstance;
};
