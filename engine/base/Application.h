#pragma once
// The application object: one per process, created by the game (a subclass) before run().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/GLView.h"
#include "engine/base/Types.h"

namespace engine {

class Application;

// Desktop options (`--size WxH`, `--window-scale f`, `--resources D`, `--writable D`, `--fixed-dt`, `--offscreen`,
// `--frames N`, `--capture FILE`, `--capture-every N`, `--capture-dir D`, `--classpath P`, `--headless`,
// `--clock-start S`).
struct RunOptions {
    Size frameSize{1080, 1920};
    float windowScale = 1;
    std::string resourceRoot, writablePath, classPath;
    bool fixedDt = false, offscreen = false, headless = false;
    int frames = -1;  // -1: until Director::end()
    int captureEvery = 0;
    std::string captureDir, capturePath;
    // >= 0: the wall clock starts at these epoch seconds and moves by each frame's step (startRunClock).
    int64_t clockStart = -1;
    // False (with a message in `error`) for an unknown option or a bad value.
    static bool parse(int argc, const char* const* argv, RunOptions& out, std::string& error);
};

// A backend drives an application: launch, the frame loop, background/foreground. The SDL backend registers
// itself with Application::setBackend; without one, run() uses the headless backend.
class Backend {
public:
    virtual ~Backend() = default;
    // Returns the process exit status.
    virtual int run(Application& app, const RunOptions& options) = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    // Creates the view if none, sets the design resolution, runs the scene. False ends run().
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    int run(const RunOptions& options);
    static void setBackend(Backend* backend);
    // Hooks run by run() before the backend starts (the JVM host uses one when a class path is given).
    static void addRunHook(std::function<void(const RunOptions&)> hook);
    // Backend side of the life cycle: initGLContextAttrs, then applicationDidFinishLaunching.
    bool launch();
    void enterBackground() { applicationDidEnterBackground(); }
    void enterForeground() { applicationWillEnterForeground(); }

    // Default: records the URL (log + openedUrls()) and answers true. With real opening enabled, https, mailto and
    // sms URLs are also handed to xdg-open as one argument (no shell); every other scheme is only recorded.
    bool openURL(const std::string& url);
    void setOpenURLHandler(std::function<bool(const std::string&)> handler) { _openURLHandler = std::move(handler); }
    static void setRealURLOpeningEnabled(bool enabled);
    static std::vector<std::string> openedUrls();
    static void clearOpenedUrls();

    // Default: Director::end(), then std::exit(code). Tests install a recorder.
    void exitProcess(int code);
    void setExitHandler(std::function<void(int)> handler) { _exitHandler = std::move(handler); }

private:
    std::function<bool(const std::string&)> _openURLHandler;
    std::function<void(int)> _exitHandler;
};

}  // namespace engine
