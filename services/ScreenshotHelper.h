#pragma once
// A capture of the whole screen into a numbered file: the first free (or removable) "GameGrid%d.png" of the
// writable directory, numbers 0 to 99. Remembers the file of the last capture that was written. Main thread only.
#include <string>

class ScreenshotHelper {
public:
    static ScreenshotHelper* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // Forgets the last file, takes the next one and asks for a capture into it; false when no file name can be
    // had. The file is written, and afterScreenShotCaptured called, at the end of a later frame.
    bool takeScreenshot();
    // The capture's completion: keeps the written file, or forgets the file when the capture failed.
    void afterScreenShotCaptured(bool ok, const std::string& path);
    // The file of the capture asked for last (unless it failed); false when there is none.
    bool getScreenshotFullFileName(std::string& path) const;

private:
    ScreenshotHelper() = default;
    static ScreenshotHelper* ptrInstance;
    std::string _path;
};
