#include "services/NativeShareHelper.h"

#include "services/NativeShare.h"

NativeShareHelper* NativeShareHelper::ptrInstance = nullptr;

const char* const NativeShareHelper::kBadgeText = "Lexavine - Hey! Check out this cool butterfly badge";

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
