#pragma once
// Screen capture of the running scene to a PNG file.
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace utils {

// The frame drawn by the next visit is written as a PNG at frame size to `file` (a relative name goes below the
// writable path). The callback always runs exactly once, on the main thread, at the start of the frame step after
// that frame (never inside this call), with ok = false on any failure. Requests made before one frame share its
// pixels and are answered in request order. Headless (no renderer) writes a blank picture of frame size.
// Requests still open when the director ends are written from the last drawn frame and answered then.
void captureScreen(std::function<void(bool ok, const std::string& path)> afterCaptured, const std::string& file);

// Full paths of the captures written so far in this run (the test driver reads them).
std::vector<std::string> writtenCaptures();
// Makes the next frame's captures fail (test driver).
void failNextCapture();

}  // namespace utils
}  // namespace engine
