// The render module's ties to the frame loop: screen captures, per-run reset of its caches, and the Director entry
// point it defines.
#include <memory>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Capture.h"
#include "engine/render/FontCache.h"
#include "engine/render/Image.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
struct CaptureRequest {
    std::function<void(bool, const std::string&)> callback;
    std::string path;
};

struct CaptureState {
    std::vector<CaptureRequest> pending;   // waiting for the next frame
    std::vector<std::pair<CaptureRequest, bool>> answered;  // written, callback due at the next step's start
    std::vector<std::string> written;
    bool failNext = false;
    bool hooked = false;
};

CaptureState& state() {
    static auto* s = new CaptureState();
    return *s;
}

Renderer* g_renderer = nullptr;

bool frameImage(Image& image) {
    if (g_renderer && g_renderer->readFrame(image)) return true;
    GLView* view = Director::getInstance()->getOpenGLView();
    Size frame = view ? view->getFrameSize() : GLView::getDefaultFrameSize();
    int w = int(frame.width), h = int(frame.height);
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> black(std::size_t(w) * h * 4, 0);
    for (std::size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    return image.initWithRawData(std::move(black), w, h);
}

void writePendingCaptures() {
    auto& s = state();
    if (s.pending.empty()) return;
    auto requests = std::move(s.pending);
    s.pending.clear();
    bool fail = s.failNext;
    s.failNext = false;
    // A renderer writes its frame row band by row band; a whole copy of it is made only without one.
    Image image;
    bool copied = false;
    for (auto& request : requests) {
        bool ok = !fail && g_renderer && g_renderer->writeFrame(request.path);
        if (!fail && !ok) {
            copied = copied || frameImage(image);
            ok = copied && image.saveToPNG(request.path);
        }
        if (ok) s.written.push_back(request.path);
        s.answered.emplace_back(std::move(request), ok);
    }
}

void answerCaptures() {
    auto& s = state();
    auto answered = std::move(s.answered);
    s.answered.clear();
    for (auto& entry : answered)
        if (entry.first.callback) entry.first.callback(entry.second, entry.first.path);
}

void resetRenderModule() {
    auto& s = state();
    s.pending.clear();
    s.answered.clear();
    s.written.clear();
    s.failNext = false;
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    FontCache::destroyInstance();
}

}  // namespace

void hookRenderModule() {
    auto& s = state();
    if (s.hooked) return;
    s.hooked = true;
    auto* director = Director::getInstance();
    director->addFrameHook(Director::Phase::StepBegin, answerCaptures);
    director->addFrameHook(Director::Phase::AfterRender, writePendingCaptures);
    // Captures asked for after the last drawn frame get that frame: an end never drops one. Their callbacks run
    // while the scene that asked may still be there.
    director->addEndingHook([] {
        writePendingCaptures();
        answerCaptures();
    });
    director->addResetHook(resetRenderModule);
}

bool Renderer::writeFrame(const std::string& path) {
    Image image;
    return readFrame(image) && image.saveToPNG(path);
}

Renderer* Renderer::current() { return g_renderer; }
void Renderer::setCurrent(Renderer* renderer) { g_renderer = renderer; }

TextureCache* Director::getTextureCache() const {
    hookRenderModule();
    return TextureCache::getInstance();
}

namespace utils {
void captureScreen(std::function<void(bool, const std::string&)> afterCaptured, const std::string& file) {
    hookRenderModule();
    std::string path = file;
    if (!FileUtils::isAbsolutePath(path)) path = FileUtils::getInstance()->getWritablePath() + file;
    if (file.empty()) logWithTag(LogLevel::Error, "capture", "screen capture without a file name");
    state().pending.push_back({std::move(afterCaptured), file.empty() ? std::string() : path});
}

std::vector<std::string> writtenCaptures() { return state().written; }
void failNextCapture() { state().failNext = true; }
}  // namespace utils

}  // namespace engine
