#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace sdl {
namespace {
constexpr const char* kTag = "sdl";
constexpr double kMaxDt = 0.25;

// The view: owns the window (if any) and the renderer of the frame.
class SdlView : public GLView {
public:
    static SdlView* create(const std::string& name, const Size& frame, float windowScale, bool offscreen,
                           bool keepLastFrame) {
        auto* view = new SdlView();
        if (!view->initWithFrameSize(name, frame) || !view->open(name, windowScale, offscreen, keepLastFrame)) {
            view->release();
            return nullptr;
        }
        view->autorelease();
        return view;
    }
    ~SdlView() override {
        _renderer.reset();
        if (_window) SDL_DestroyWindow(_window);
    }
    void render(const DrawList& list) override {
        _renderer->setView(getDesignResolutionSize(), getScaleX());
        _renderer->renderFrame(list);
        if (_offscreen) return;
        if (_everyFrame || !_fastForward) {
            _renderer->flush();
            return;
        }
        // Running faster than real time (--fixed-dt steps as fast as it can), a window shows no more than a
        // display's 60 frames a second and spends at most a fifth of the time drawing: the steps between are
        // visited and kept like offscreen ones, and only the frame due is drawn.
        const double frequency = double(SDL_GetPerformanceFrequency());
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now < _nextShown) return;
        _renderer->flush();
        const double drawing = double(SDL_GetPerformanceCounter() - now) / frequency;
        _nextShown = now + uint64_t(std::max(1 / kShownPerSecond, kDrawingShare * drawing) * frequency);
    }
    // Steps come faster than real time: not every one needs to be shown.
    void setFastForward(bool fast) { _fastForward = fast; }
    // Frames drawn every step again (or on demand).
    void setDrawEveryFrame(bool every) {
        _everyFrame = every;
        if (every) _renderer->flush();
        _renderer->setDrawOnDemand(!every);
    }
    void end() override {
        for (int hook : _hooks) Director::getInstance()->removeHook(hook);
        _hooks.clear();
    }
    SdlRenderer* renderer() const { return _renderer.get(); }
    SDL_Window* window() const { return _window; }
    float windowScale() const { return _windowScale; }

private:
    bool open(const std::string& name, float windowScale, bool offscreen, bool keepLastFrame) {
        _windowScale = windowScale;
        const Size& frame = getFrameSize();
        if (!offscreen) {
            _window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(1, int(frame.width * windowScale)),
                                       std::max(1, int(frame.height * windowScale)), SDL_WINDOW_SHOWN);
            if (!_window) {
                logWithTag(LogLevel::Error, kTag, "cannot open a window: %s", SDL_GetError());
                return false;
            }
        }
        _renderer = SdlRenderer::create(_window, frame);
        if (!_renderer) return false;
        Renderer::setCurrent(_renderer.get());
        _offscreen = offscreen;
        drawOnDemand(keepLastFrame || !offscreen);
        return true;
    }
    // Offscreen nobody sees a frame unless it is captured, and a window sees only the frames it shows: each is
    // still visited (the draw list is built and the game runs the same), but drawn only when shown or its pixels
    // are read. A frame is read, if at all, before the next step begins or at the end, so the kept one is
    // forgotten when a step begins.
    void drawOnDemand(bool keepLastFrame) {
        SdlRenderer* renderer = _renderer.get();
        renderer->setDrawOnDemand(true);
        Director* director = Director::getInstance();
        _hooks.push_back(director->addFrameHook(Director::Phase::StepBegin, [renderer] { renderer->dropKeptFrame(); }));
        // The last frame is drawn before the scene goes, so that it can still be written after the loop.
        if (keepLastFrame) _hooks.push_back(director->addEndingHook([renderer] { renderer->flush(); }));
    }
    static constexpr double kShownPerSecond = 60;
    static constexpr double kDrawingShare = 5;  // wall time per drawn frame's time, at least
    std::vector<int> _hooks;
    bool _offscreen = false;
    bool _everyFrame = false;
    bool _fastForward = false;
    uint64_t _nextShown = 0;  // performance counter from which a window shows the next frame
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    float _windowScale = 1;
};

SdlView* g_view = nullptr;  // the view of the current run (owned by the director)

class InputPump {
public:
    explicit InputPump(Application& app) : _app(app) {}

    // False once the user asked to quit.
    void handle(const SDL_Event& e) {
        auto* view = g_view;
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        float ws = view ? view->windowScale() : 1;
        auto fromWindow = [&](float x, float y) {
            return view ? view->convertFrameToWorld(Vec2(x / ws, y / ws)) : Vec2(x, y);
        };
        switch (e.type) {
            case SDL_QUIT:
                Director::getInstance()->end();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    _mouseDown = true;
                    dispatcher->touchBegan(0, fromWindow(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && _mouseDown)
                    dispatcher->touchMoved(0, fromWindow(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                    _mouseDown = false;
                    dispatcher->touchEnded(0, fromWindow(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!view) break;
                Vec2 p = view->convertFrameToWorld(
                    Vec2(e.tfinger.x * view->getFrameSize().width, e.tfinger.y * view->getFrameSize().height));
                if (e.type == SDL_FINGERDOWN) {
                    int id = 1;
                    while (std::any_of(_fingers.begin(), _fingers.end(), [id](auto& f) { return f.second == id; })) ++id;
                    _fingers[e.tfinger.fingerId] = id;
                    dispatcher->touchBegan(id, p);
                    break;
                }
                auto it = _fingers.find(e.tfinger.fingerId);
                if (it == _fingers.end()) break;
                if (e.type == SDL_FINGERMOTION) {
                    dispatcher->touchMoved(it->second, p);
                } else {
                    dispatcher->touchEnded(it->second, p);
                    _fingers.erase(it);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat)
                        dispatcher->keyPressed(KeyCode::BACK);
                    else if (e.type == SDL_KEYUP)
                        dispatcher->keyReleased(KeyCode::BACK);
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !_background) {
                    _background = true;
                    _app.enterBackground();
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           _background) {
                    _background = false;
                    _app.enterForeground();
                }
                break;
            default:
                break;
        }
    }

private:
    Application& _app;
    bool _mouseDown = false;
    bool _background = false;
    std::map<SDL_FingerID, int> _fingers;
};

bool writeFrame(const std::string& path) {
    Image image;
    if (!g_view || !g_view->renderer()->readFrame(image) || !image.saveToPNG(path)) return false;
    log("frame written to %s", path.c_str());
    return true;
}
}  // namespace

void SdlBackend::setDrawEveryFrame(bool every) {
    _drawEveryFrame = every;
    if (g_view) g_view->setDrawEveryFrame(every);
}

SdlBackend& install() {
    static auto* backend = new SdlBackend();
    Application::setBackend(backend);
    return *backend;
}

int SdlBackend::runAfterFirstFrame() {
    if (!_afterFirstFrame) return 0;
    std::function<int()> check = std::move(_afterFirstFrame);
    _afterFirstFrame = nullptr;
    return check();
}

bool SdlBackend::prepare(const RunOptions& options) {
    if (_prepared.done) return _prepared.started;
    _prepared.done = true;
    bool offscreen = options.offscreen;
    if (!offscreen && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logWithTag(LogLevel::Warn, kTag, "no display (%s): running offscreen", SDL_GetError());
        offscreen = true;
    }
    if (offscreen && SDL_Init(SDL_INIT_EVENTS) != 0) {
        logWithTag(LogLevel::Error, kTag, "cannot start SDL: %s", SDL_GetError());
        return false;
    }
    _prepared.offscreen = offscreen;
    // A window plays sound through SDL_mixer when an audio device opens. Offscreen runs (captures, automation,
    // machines without a display) record sound instead of playing it.
    if (!offscreen) _prepared.player = SdlMixerAudio::open();
    _prepared.started = true;
    return true;
}

int SdlBackend::run(Application& app, const RunOptions& options) {
    auto* files = FileUtils::getInstance();
    if (!options.resourceRoot.empty()) files->setDefaultResourceRootPath(options.resourceRoot);
    if (!options.writablePath.empty()) files->setWritablePath(options.writablePath);

    prepare(options);
    const Prepared prepared = std::move(_prepared);
    _prepared = Prepared{};  // the next run starts SDL again
    if (!prepared.started) return 1;
    const bool offscreen = prepared.offscreen;
    AudioEngine::setBackend(prepared.player ? prepared.player : std::make_shared<RecordingAudio>());
    GLView::setDefaultFrameSize(options.frameSize);
    const float windowScale = options.windowScale;
    const bool keepLastFrame = !options.capturePath.empty();
    GLView::setFactory([this, windowScale, offscreen, keepLastFrame](const std::string& name) -> GLView* {
        g_view = SdlView::create(name, GLView::getDefaultFrameSize(), windowScale, offscreen, keepLastFrame);
        if (g_view && _drawEveryFrame) g_view->setDrawEveryFrame(true);
        return g_view;
    });

    int status = 0;
    if (!app.launch()) {
        logWithTag(LogLevel::Error, kTag, "applicationDidFinishLaunching failed");
        status = 1;
    } else {
        Director* director = Director::getInstance();
        InputPump input(app);
        // Offscreen runs are reproducible: always the fixed interval.
        const bool fixed = options.fixedDt || offscreen;
        if (g_view) g_view->setFastForward(fixed);
        uint64_t last = SDL_GetPerformanceCounter();
        for (int frame = 0; !director->isEnded() && (options.frames < 0 || frame < options.frames); ++frame) {
            SDL_Event e;
            if (!director->isAnimating() && !offscreen && SDL_WaitEventTimeout(&e, 100)) input.handle(e);
            while (SDL_PollEvent(&e)) input.handle(e);
            uint64_t now = SDL_GetPerformanceCounter();
            double measured = double(now - last) / double(SDL_GetPerformanceFrequency());
            last = now;
            double dt = fixed ? director->getAnimationInterval() : std::min(measured, kMaxDt);
            if (_betweenFrames) _betweenFrames(dt);
            if (director->isEnded()) break;
            director->mainLoop(dt);
            advanceRunClock(dt);
            if (int code = runAfterFirstFrame()) {
                status = code;
                break;
            }
            if (options.captureEvery > 0 && (frame + 1) % options.captureEvery == 0) {
                std::string dir = options.captureDir.empty() ? files->getWritablePath() : options.captureDir + "/";
                files->createDirectory(dir);
                char name[32];
                std::snprintf(name, sizeof name, "frame_%06d.png", frame + 1);
                writeFrame(dir + name);
            }
            if (!fixed) {
                double spent = double(SDL_GetPerformanceCounter() - now) / double(SDL_GetPerformanceFrequency());
                double wait = director->getAnimationInterval() - spent;
                if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
            }
        }
        if (int code = runAfterFirstFrame()) status = code;
        if (!options.capturePath.empty() && status == 0 && !writeFrame(options.capturePath)) {
            logWithTag(LogLevel::Error, kTag, "cannot write the capture %s", options.capturePath.c_str());
            status = 1;
        }
        director->end();
    }
    if (g_view) _framesDrawn = g_view->renderer()->framesDrawn();
    Director::reset();  // releases the view, its renderer and window before SDL goes
    AudioEngine::setBackend(nullptr);
    g_view = nullptr;
    Renderer::setCurrent(nullptr);
    GLView::setFactory(nullptr);
    SDL_Quit();
    return status;
}

}  // namespace sdl
}  // namespace engine
