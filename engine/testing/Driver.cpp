/*
 * Runs the engine in-process for tests: frames are stepped by hand, input goes straight into the
 * event dispatcher, and the scene tree and last draw list are read back. The constructor takes
 * over process-wide state (director, headless backend, clock, audio backend) and the destructor
 * lets go of it, so two live drivers would overwrite each other's setup. stepFrames(), advance(),
 * runUntil() and swipe() all run their frames through step(), which runs the director's loop and
 * then moves the linked clock.
 */
#include "engine/testing/Driver.h"

#include <cxxabi.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Capture.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace testing {
namespace {
Director* director() { return Director::getInstance(); }
EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

// Being attached to the running scene is not enough: one hidden ancestor hides the whole branch,
// so the walk goes up through the parents to the root.
bool shownInTree(const Node* node) {
    if (!node->isRunning()) return false;
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Rect worldBox(const Node* node) {
    const Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyRect(Rect(0, 0, size.width, size.height));
}

// Pre-order search: the start node is tested before its children, so it can be the result itself,
// and among duplicate names the first one met wins.
Node* depthFirst(Node* node, const std::string& name) {
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren())
        if (Node* found = depthFirst(child, name)) return found;
    return nullptr;
}
}  // namespace

Driver::Driver(DriverOptions options) : _options(std::move(options)) {
    // Written as a negated comparison so that NaN is replaced too, not just zero and negative
    // values. advance() divides by this dt.
    if (!(_options.dt > 0)) _options.dt = 1.0 / 60;
    Director::reset();
    headless::install(_options.frameSize);
    if (_options.clock) {
        setClock(_options.clock);
        // The cast gives null for a clock of another type; the driver then uses that clock but
        // leaves moving it to its owner.
        if (_options.linkClock) _linked = dynamic_cast<ManualClock*>(_options.clock);
    } else {
        _ownClock = std::make_unique<ManualClock>();
        setClock(_ownClock.get());
        if (_options.linkClock) _linked = _ownClock.get();
    }
    Application::clearOpenedUrls();
    FileUtils* files = FileUtils::getInstance();
    if (!_options.resourceRoot.empty()) files->setDefaultResourceRootPath(_options.resourceRoot);
    if (!_options.writablePath.empty()) files->setWritablePath(_options.writablePath);
    _audio = std::make_shared<RecordingAudio>();
    AudioEngine::setBackend(_audio);
}

Driver::~Driver() {
    // The reset comes first, while the audio backend and the clock are still installed, so
    // teardown code can still use them. _ownClock is destroyed only after this body, by which time
    // setClock(nullptr) has dropped the raw pointer to it.
    Director::reset();
    AudioEngine::setBackend(nullptr);
    setClock(nullptr);
}

bool Driver::launch(Application& app) {
    _app = &app;
    // The handler keeps the exit code for exitCode() and ends the director, which makes later
    // step() calls return at once. It captures this, and _app is a plain pointer, so driver and
    // application must both be alive whenever either is used through the other.
    app.setExitHandler([this](int code) {
        _exitCode = code;
        director()->end();
    });
    return app.launch();
}

void Driver::step(double dt) {
    if (ended()) return;
    // Only a negative dt selects the default; 0 is passed on and runs a frame in which no time
    // passes.
    const double d = dt < 0 ? _options.dt : dt;
    director()->mainLoop(d);
    // The clock moves after the frame, so code inside the frame still reads the time from before
    // this step.
    if (_linked) _linked->advance(d);
}

void Driver::stepFrames(int n) {
    for (int i = 0; i < n; ++i) step();
}

// Rounds to the nearest whole frame: with dt 1/60, 0.5 s gives 30 frames and 0.02 s (1.2 frames)
// gives 1. Less than half a frame runs nothing.
void Driver::advance(double seconds) { stepFrames(static_cast<int>(std::lround(seconds / _options.dt))); }

bool Driver::runUntil(const std::function<bool()>& pred, double wallTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallTimeout);
    // The predicate is tested before the deadline, so a condition that already holds succeeds
    // without a frame, even with a zero timeout. After the director has ended, step() does nothing
    // and the loop just polls until the timeout.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Driver::touchBegin(int id, const Vec2& point) { dispatcher()->touchBegan(id, point); }
void Driver::touchMove(int id, const Vec2& point) { dispatcher()->touchMoved(id, point); }
void Driver::touchEnd(int id, const Vec2& point) { dispatcher()->touchEnded(id, point); }
void Driver::touchCancel(int id, const Vec2& point) { dispatcher()->touchCancelled(id, point); }

// No frame runs between the two events, so scheduled code and actions get no chance to see the
// touch held down.
void Driver::tap(const Vec2& point) {
    touchBegin(0, point);
    touchEnd(0, point);
}

bool Driver::tapNode(Node* node) {
    // The order matters: isLive() has to pass before shownInTree() dereferences the pointer, which
    // may belong to a node already freed.
    if (!node || !Ref::isLive(node) || !shownInTree(node)) {
        logWithTag(LogLevel::Error, "driver", "tapNode: the node is not visible in the running tree");
        return false;
    }
    const Rect box = worldBox(node);
    tap(Vec2(box.getMidX(), box.getMidY()));
    return true;
}

void Driver::swipe(const std::vector<Vec2>& points, int stepsPerSegment) {
    if (points.empty()) return;
    const int steps = std::max(1, stepsPerSegment);
    touchBegin(0, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        for (int s = 1; s <= steps; ++s) {
            // The frame runs before each move, so the began event and every move are followed by a
            // frame, except the last move, which the end follows directly. Three points with 4
            // steps give 2 segments, 8 frames and 8 moves.
            step();
            // s starts at 1, so with 4 steps t is 0.25, 0.5, 0.75 and 1: the segment's start is
            // not sent twice and its last move lands on the end point.
            const float t = static_cast<float>(s) / steps;
            touchMove(0, points[i - 1] + (points[i] - points[i - 1]) * t);
        }
    }
    touchEnd(0, points.back());
}

void Driver::keyPress(KeyCode key) { dispatcher()->keyPressed(key); }
void Driver::keyRelease(KeyCode key) { dispatcher()->keyReleased(key); }

void Driver::back() {
    keyPress(KeyCode::BACK);
    keyRelease(KeyCode::BACK);
}

void Driver::enterBackground() {
    if (_app) _app->enterBackground();
}

void Driver::enterForeground() {
    if (_app) _app->enterForeground();
}

// Starts at the running scene and goes down one level per number. Empty parts are skipped, so
// "/10//20" equals "10/20" and an empty path gives the scene itself. A level without a matching
// child stops the walk with null.
Node* Driver::findByTagPath(const std::string& path) const {
    Node* node = director()->getRunningScene();
    std::stringstream parts(path);
    std::string part;
    while (node && std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        char* end = nullptr;
        long tag = std::strtol(part.c_str(), &end, 10);
        // Text left over after the number, as in "10a", rejects the whole path instead of matching
        // tag 10.
        if (*end != '\0') return nullptr;
        node = node->getChildByTag(static_cast<int>(tag));
    }
    return node;
}

Node* Driver::findByName(const std::string& name, Node* root) const {
    Node* start = root ? root : director()->getRunningScene();
    return start ? depthFirst(start, name) : nullptr;
}

std::string Driver::textOf(Node* node) const { return node ? node->getShownText() : std::string(); }

RecordingAudio& Driver::audio() { return *_audio; }
std::vector<std::string> Driver::captures() { return utils::writtenCaptures(); }
void Driver::failNextCapture() { utils::failNextCapture(); }

std::vector<VisibleNode> Driver::visibleNodes() const {
    std::vector<VisibleNode> out;
    for (const auto& entry : director()->getDrawList().nodes()) {
        // The draw list may still name nodes freed since the last visit; they must be dropped
        // before className() and textOf() dereference them.
        if (!Ref::isLive(entry.node)) continue;
        out.push_back({entry.node, className(entry.node), entry.worldBox, entry.displayedOpacity, textOf(entry.node)});
    }
    return out;
}

// Uses the runtime type, so a Node pointer to a button gives the button's class. If demangling
// fails, the mangled name is returned.
std::string Driver::className(const Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released with free(), which also
    // accepts null.
    std::free(demangled);
    // The prefixes are tried in this order, once each: "engine::(anonymous namespace)::Foo"
    // becomes "Foo", while "engine::ui::Button" keeps its inner part as "ui::Button".
    for (const std::string prefix : {"engine::", "(anonymous namespace)::"})
        if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    return name;
}

std::string Driver::dumpTree(Node* root) const {
    Node* start = root ? root : director()->getRunningScene();
    std::ostringstream out;
    // A std::function, because the lambda has to call itself for the children; it captures itself
    // by reference and so must not outlive this call.
    std::function<void(Node*, int)> dump = [&](Node* node, int depth) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << className(node) << " tag=" << node->getTag();
        if (!node->getName().empty()) out << " name=\"" << node->getName() << "\"";
        out << " z=" << node->getLocalZOrder() << " pos=(" << node->getPositionX() << "," << node->getPositionY()
            << ") size=(" << node->getContentSize().width << "," << node->getContentSize().height << ")";
        // Scale, rotation, opacity and visibility are printed only when they differ from the
        // defaults, which keeps dumps short.
        if (node->getScaleX() != 1 || node->getScaleY() != 1)
            out << " scale=(" << node->getScaleX() << "," << node->getScaleY() << ")";
        if (node->getRotation() != 0) out << " rot=" << node->getRotation();
        if (node->getOpacity() != 255) out << " opacity=" << int(node->getOpacity());
        if (!node->isVisible()) out << " hidden";
        const std::string text = textOf(node);
        if (!text.empty()) out << " text=\"" << text << "\"";
        out << "\n";
        for (Node* child : node->getChildren()) dump(child, depth + 1);
    };
    if (start) dump(start, 0);
    return out.str();
}

std::vector<std::string> Driver::openedUrls() const { return Application::openedUrls(); }

bool Driver::ended() const { return director()->isEnded(); }

}  // namespace testing
}  // namespace engine
