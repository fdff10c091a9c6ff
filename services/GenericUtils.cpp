/*
 * Supplies the store page address and uses it in two ways, opening it through the engine's
 * Application or appending it to an invitation that NativeShareHelper sends.
 */
#include "services/GenericUtils.h"

#include "engine/base/Application.h"
#include "services/NativeShareHelper.h"

GenericUtils* GenericUtils::ptrInstance = nullptr;

GenericUtils* GenericUtils::getInstance() {
    if (!ptrInstance) ptrInstance = new GenericUtils();
    return ptrInstance;
}

void GenericUtils::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

std::string GenericUtils::GetAppDownloadLink() { return LEXAVINE_STORE_PAGE; }

void GenericUtils::OpenAppRatingsURL() {
    // Without an Application instance the request is silently dropped.
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(GetAppDownloadLink());
}

void GenericUtils::SendAppAndroidShareMail() {
    // The address comes last, after a blank line that sets it apart from the text.
    const std::string body =
        "Lexavine\nPlay this cool game,It combines word forming with word search\n\n" + GetAppDownloadLink();
    NativeShareHelper::getInstance()->ShareEmail("Hey, Check out this cool game", body);
}
