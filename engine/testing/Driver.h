#pragma once
// Plays the engine headless in tests: owns the headless backend, steps frames of a fixed dt (1/60 s by default),
// advancing engine time and, when linked, a ManualClock in lock-step; injects input in design coordinates (world:
// origin bottom-left, y up) between steps, dispatched at once; queries the tree and the last frame's draw list.
//
// Constructing a Driver resets the engine singletons (Director::reset(), which also runs every module's reset
// hook), installs the headless view of the frame size, points FileUtils at the options' resource root and writable
// path (those given) and captures the log; the destructor resets again.
//
// Every driver plays into a fresh recording audio backend; textOf() asks the node for the text it shows
// (Node::getShownText).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Application;
class Node;
class RecordingAudio;

namespace testing {

struct DriverOptions {
    Size frameSize{1080, 1920};
    std::string resourceRoot, writablePath;
    // nullptr: the driver makes its own ManualClock. Linked only when it is a ManualClock.
    Clock* clock = nullptr;
    bool linkClock = true;
    double dt = 1.0 / 60;
};

struct VisibleNode {
    Node* node;
    std::string className;  // e.g. "Sprite", "ui::Button"
    Rect worldBox;
    uint8_t displayedOpacity;
    std::string text;  // textOf(node)
};

class Driver {
public:
    explicit Driver(DriverOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Launches the application (initGLContextAttrs, applicationDidFinishLaunching); false when launching failed.
    bool launch(Application& app);

    // One frame step (dt < 0: the options' dt); nothing happens after end().
    void step(double dt = -1);
    void stepFrames(int n);
    // round(seconds / dt) frames.
    void advance(double seconds);
    // Steps until pred() holds, yielding ~1 ms of real time between frames; false after wallTimeout seconds.
    bool runUntil(const std::function<bool()>& pred, double wallTimeout);

    void touchBegin(int id, const Vec2& point);
    void touchMove(int id, const Vec2& point);
    void touchEnd(int id, const Vec2& point);
    void touchCancel(int id, const Vec2& point);
    // Began and ended of touch 0 at the point.
    void tap(const Vec2& point);
    // Taps the centre of the node's world box; false (logged) unless the node is running and it and all its
    // ancestors are visible.
    bool tapNode(Node* node);
    // Touch 0 through the points: began at the first, stepsPerSegment moves per segment with one frame step
    // between moves, ended at the last.
    void swipe(const std::vector<Vec2>& points, int stepsPerSegment = 4);
    void keyPress(KeyCode key);
    void keyRelease(KeyCode key);
    // Press and release of the back key (6).
    void back();
    void enterBackground();
    void enterForeground();

    // "10/20/3": child tags from the running scene.
    Node* findByTagPath(const std::string& path) const;
    // Depth-first in child order from the running scene (or root).
    Node* findByName(const std::string& name, Node* root = nullptr) const;
    // The text of a Label, ui::Text, RichText, Button title ...; "" for other nodes.
    std::string textOf(Node* node) const;
    // Nodes drawn by the last visit, in draw order (nodes freed since are left out).
    std::vector<VisibleNode> visibleNodes() const;
    // One line per node: class, tag, name, position, size, z, flags, text.
    std::string dumpTree(Node* root = nullptr) const;

    RecordingAudio& audio();
    std::vector<LogEntry> log() const { return _log.entries(); }
    Log::Capture& logCapture() { return _log; }
    std::vector<std::string> openedUrls() const;
    std::optional<int> exitCode() const { return _exitCode; }
    bool ended() const;
    std::vector<std::string> captures();
    void failNextCapture();

    const DriverOptions& options() const { return _options; }
    // The linked wall clock (nullptr when not linked).
    ManualClock* manualClock() const { return _linked; }
    static std::string className(const Node* node);

private:
    DriverOptions _options;
    std::unique_ptr<ManualClock> _ownClock;
    std::shared_ptr<RecordingAudio> _audio;
    ManualClock* _linked = nullptr;
    Log::Capture _log;
    Application* _app = nullptr;
    std::optional<int> _exitCode;
};

}  // namespace testing
}  // namespace engine
