/*
 * Picks a numbered picture file, captures the screen into it and hands the outcome to the caller's
 * callback. ShareCapturedPicture is the step after that: it shares the file and gives the popup
 * and the toasts back to the player.
 */
#include "core/SharePicture.h"

#include "core/BasePopupView.h"
#include "core/GlobalSettingManager.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Capture.h"
#include "services/NativeShareHelper.h"

std::string PickNumberedPicturePath(const std::string& stem) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath();
    // A removable "WordMeaning0.png" is deleted and its name used again; number 1 is tried when 0
    // is a folder or cannot be removed.
    for (int i = 0; i < 100; ++i) {
        const std::string candidate = folder + stem + std::to_string(i) + ".png";
        // A folder of that name cannot be captured into, nor removed as a file.
        if (files->isDirectoryExist(candidate)) continue;
        if (!files->isFileExist(candidate) || files->removeFile(candidate)) return candidate;
    }
    return {};
}

std::string PickSharePicturePath() { return PickNumberedPicturePath("WordMeaning"); }

void CaptureSharePicture(std::string& path, const std::function<void(bool, const std::string&)>& after) {
    CaptureNumberedPicture("WordMeaning", path, after);
}

void CaptureNumberedPicture(const std::string& stem, std::string& path,
                            const std::function<void(bool, const std::string&)>& after) {
    // The caller's path is filled in before the capture starts, so it is already set when the
    // callback runs.
    path = PickNumberedPicturePath(stem);
    // No file to capture into: nothing will call back, so the caller must not stay locked.
    if (path.empty()) {
        after(false, "");
        return;
    }
    engine::utils::captureScreen(after, path);
}

void ShareCapturedPicture(PopupViewBase* popup, bool ok, const std::string& path) {
    // Sharing depends on the outcome but the two steps below do not, so a failed capture still
    // unlocks the popup and the toasts.
    if (ok && !path.empty()) NativeShareHelper::getInstance()->ShareWordMeaning(path);
    if (popup) popup->setCanClosePopup(true);
    GlobalSettingManager::getInstance()->EnableToastMessage(true);
}
