#include "services/NativeShareHelper.h"

#include "services/NativeShare.h"

NativeShareHelper* NativeShareHelper::ptrInstance = nullptr;

const char* const NativeShareHelper::kBadgeText = "Lexavine - Hey! Check out this cool butterfly badge";

const char* const NativeShareHelper::kPuzzleText = "Lexavine - Hey! Can you solve this challenging word puzzle";

NativeShareHelper* NativeShareHelper::getInstance() {
    if (!ptrInstance) ptrInstance = new NativeShareHelper();
    return ptrInstance;
}

void NativeShareHelper::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

NativeShareHelper::NativeShareHelper() { NativeShare::Init(); }

bool NativeShareHelper::ShareWordMeaning(std::string picturePath) {
    NativeShare::ShareImage(kBadgeText, LEXAVINE_STORE_PAGE, picturePath, &NativeShareHelper::OnNativeShareCallback);
    return true;
}

void NativeShareHelper::OnNativeShareCallback(std::string, bool) {}

bool NativeShareHelper::ShareTextMessage() {
    NativeShare::ShareTextMessage(kPuzzleText, LEXAVINE_STORE_PAGE, &NativeShareHelper::OnNativeShareCallback);
    return true;
}

bool NativeShareHelper::ShareOtherMessage() {
    NativeShare::ShareMessage(kPuzzleText, LEXAVINE_STORE_PAGE, &NativeShareHelper::OnNativeShareCallback);
    return true;
}

bool NativeShareHelper::ShareEmail(std::string subject, std::string body) {
    NativeShare::ShareEmail(subject, body);
    return true;
}
