#pragma once
// The file a screen capture goes to: the first of "<stem>0.png" to "<stem>99.png" in the writable directory that
// is free or holds a file that can be removed. Empty when none can be had. Share pictures use the stem
// "WordMeaning".
#include <functional>
#include <string>

std::string PickNumberedPicturePath(const std::string& stem);
std::string PickSharePicturePath();

class PopupViewBase;

// Captures the screen into a share file (PickSharePicturePath, kept in `path`) and calls `after` with the outcome;
// with no file to be had, calls it at once with false and an empty path.
void CaptureSharePicture(std::string& path, const std::function<void(bool, const std::string&)>& after);
// The same with a file of the given stem.
void CaptureNumberedPicture(const std::string& stem, std::string& path,
                            const std::function<void(bool, const std::string&)>& after);
// After the capture: shares the picture when it was written, then lets the popup close and toasts show again.
void ShareCapturedPicture(PopupViewBase* popup, bool ok, const std::string& path);
