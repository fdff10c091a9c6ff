/*
 * Adds fixed texts and a link to share requests and passes them to NativeShare. The first
 * getInstance builds the object, whose constructor binds the bridge before a share can go out
 * through it. The share methods drop the bridge's answer and return true, so callers learn nothing
 * from them about success, and the reported results end in an empty callback.
 */
#include "services/NativeShareHelper.h"

#include "services/GenericUtils.h"
#include "services/NativeShare.h"

NativeShareHelper* NativeShareHelper::ptrInstance = nullptr;

const char* const NativeShareHelper::kPuzzleText = "Lexavine - Hey! Can you solve this challenging word puzzle";
const char* const NativeShareHelper::kBadgeText = "Lexavine - Hey! Check out this cool butterfly badge";
const char* const NativeShareHelper::kInviteSubject = "Hey, Check out this cool game";
const char* const NativeShareHelper::kInviteTagline = "Play this cool game,It combines word forming with word search";

NativeShareHelper* NativeShareHelper::getInstance() {
    // Created on first use. destroyInstance sets the pointer back to null, so the next call builds
    // a new object and runs NativeShare::Init again.
    if (!ptrInstance) ptrInstance = new NativeShareHelper();
    return ptrInstance;
}

void NativeShareHelper::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

NativeShareHelper::NativeShareHelper() { NativeShare::Init(); }

bool NativeShareHelper::ShareWordMeaning(std::string picturePath) {
    NativeShare::ShareImage(kBadgeText, GenericUtils::getInstance()->GetAppDownloadLink(), picturePath,
                            &NativeShareHelper::OnNativeShareCallback);
    return true;
}

bool NativeShareHelper::ShareTextMessage() {
    NativeShare::ShareTextMessage(kPuzzleText, GenericUtils::getInstance()->GetAppDownloadLink(),
                                  &NativeShareHelper::OnNativeShareCallback);
    return true;
}

bool NativeShareHelper::ShareOtherMessage() {
    NativeShare::ShareMessage(kPuzzleText, GenericUtils::getInstance()->GetAppDownloadLink(),
                              &NativeShareHelper::OnNativeShareCallback);
    return true;
}

bool NativeShareHelper::ShareEmail(std::string subject, std::string body) {
    // The by-value parameters are named strings here, which lets them bind to the non-const
    // references that NativeShare::ShareEmail takes; a temporary would not compile.
    NativeShare::ShareEmail(subject, body);
    return true;
}

bool NativeShareHelper::ShareGameGrid(std::string picturePath) {
    NativeShare::ShareImage(kPuzzleText, std::string(LEXAVINE_OTHER_GAME_HOST) + "/download?Id=%s", picturePath,
                            &NativeShareHelper::OnNativeShareCallback);
    return true;
}

void NativeShareHelper::OnNativeShareCallback(std::string, bool) {}
