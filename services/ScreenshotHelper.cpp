/*
 * takeScreenshot picks a path and starts the capture, and the completion later confirms or clears
 * that same _path. The name can therefore be read before the picture has been written.
 */
#include "services/ScreenshotHelper.h"

#include "core/SharePicture.h"
#include "engine/render/Capture.h"

ScreenshotHelper* ScreenshotHelper::ptrInstance = nullptr;

ScreenshotHelper* ScreenshotHelper::getInstance() {
    if (!ptrInstance) ptrInstance = new ScreenshotHelper();
    return ptrInstance;
}

void ScreenshotHelper::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

bool ScreenshotHelper::takeScreenshot() {
    // Cleared before the pick, so a failed pick does not leave the previous capture's name behind.
    _path.clear();
    const std::string file = PickNumberedPicturePath("GameGrid");
    if (file.empty()) return false;
    _path = file;
    // The completion finds the helper through the singleton: it may arrive after a test dropped this instance.
    engine::utils::captureScreen(
        [](bool ok, const std::string& path) { ScreenshotHelper::getInstance()->afterScreenShotCaptured(ok, path); },
        file);
    return true;
}

void ScreenshotHelper::afterScreenShotCaptured(bool ok, const std::string& path) { _path = ok ? path : std::string(); }

// On false the caller's string is left as it was.
bool ScreenshotHelper::getScreenshotFullFileName(std::string& path) const {
    if (_path.empty()) return false;
    path = _path;
    return true;
}
