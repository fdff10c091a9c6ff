#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <future>

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
constexpr const char* kTag = "render";
constexpr uint64_t kTextKeepFrames = 2;  // raster text not drawn for this many frames is dropped
constexpr std::size_t kMaxWaitingDraws = 16;  // draws into one render texture that may wait

SDL_Color sdlColor(const Color4B& c) { return {c.r, c.g, c.b, c.a}; }

Color4B modulate(const Color4B& a, const Color4B& b) {
    return {uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255), uint8_t(a.a * b.a / 255)};
}

SDL_Texture* createTarget(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, const Size& frameSize) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->_window = window;
    r->_frameSize = frameSize;
    int w = int(frameSize.width), h = int(frameSize.height);
    if (window) {
        // The software renderer serves a window as it serves offscreen runs, with the same pixels; a GL driver
        // drawing on the CPU (as on a display without a GPU) costs some 70 MiB more for the same work.
        // SDL_RENDER_DRIVER picks another.
        if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) r->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
        if (!r->_renderer) {
            // The window's own pixels too, not a GL texture standing in for them (unless the user asks).
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
            r->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    } else {
        r->_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (r->_surface) r->_renderer = SDL_CreateSoftwareRenderer(r->_surface);
    }
    // A software renderer whose own pixels (the window's, or the offscreen surface) have the frame's size draws
    // the frame there; otherwise into a frame-size target that the window shows scaled. One frame-size buffer
    // less.
    SDL_RendererInfo info{};
    int outputWidth = 0, outputHeight = 0;
    r->_direct = r->_renderer && SDL_GetRendererInfo(r->_renderer, &info) == 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) &&
                 SDL_GetRendererOutputSize(r->_renderer, &outputWidth, &outputHeight) == 0 && outputWidth == w &&
                 outputHeight == h;
    if (r->_renderer) r->_frame = {r->_direct ? nullptr : createTarget(r->_renderer, w, h), w, h};
    if (!r->_renderer || (!r->_direct && !r->_frame.texture)) {
        logWithTag(LogLevel::Error, kTag, "cannot create the renderer: %s", SDL_GetError());
        return nullptr;
    }
    SdlRenderer* raw = r.get();
    Texture2D::setDestroyObserver([raw](uint64_t id) {
        raw->settleReadersOf(id);
        raw->_waiting.erase(id);  // draws into it: nobody will see them
        raw->_pictures.erase(id);
        raw->_opaque.erase(id);
        auto it = raw->_textures.find(id);
        if (it == raw->_textures.end()) return;
        SDL_DestroyTexture(it->second);
        raw->_textures.erase(it);
    });
    return r;
}

SdlRenderer::~SdlRenderer() {
    Texture2D::setDestroyObserver(nullptr);
    if (Renderer::current() == this) Renderer::setCurrent(nullptr);
    for (auto& entry : _textures) SDL_DestroyTexture(entry.second);
    for (auto& entry : _texts) SDL_DestroyTexture(entry.second.texture);
    for (auto& target : _scratch) SDL_DestroyTexture(target.texture);
    if (_frame.texture) SDL_DestroyTexture(_frame.texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SdlRenderer::setView(const Size& designSize, float scale) {
    float ox = (_frameSize.width - designSize.width * scale) / 2;
    float oy = (_frameSize.height - designSize.height * scale) / 2;
    _view = {scale, -scale, ox, _frameSize.height - oy, scale};
}

void SdlRenderer::useTarget(const Target& target) {
    SDL_SetRenderTarget(_renderer, target.texture);
    applyClip();
}

void SdlRenderer::applyClip() {
    if (_clipStack.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const PixelRect& c = _clipStack.back();
    SDL_Rect rect{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
    if (rect.w == 0 || rect.h == 0) rect = {-2, -2, 1, 1};  // nothing visible: clip outside the target
    SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderer::renderFrame(const DrawList& list) {
    ++_listNumber;
    // What the screens on show draw is in their list, whether or not this frame is drawn: its pictures stay.
    uint64_t previous = 0;
    for (const DrawList::Command& command : list.commands()) {
        if (!command.texture || command.texture->getId() == previous) continue;
        previous = command.texture->getId();
        auto picture = _pictures.find(previous);
        if (picture != _pictures.end()) picture->second = _listNumber;
    }
    releaseUnusedPictures();
    if (_onDemand) {
        _kept = &list;
        return;
    }
    drawFrame(list);
}

void SdlRenderer::setDrawOnDemand(bool onDemand) {
    if (!onDemand) {
        while (!_waiting.empty()) runWaitingDraws(_waiting.begin()->first);
        flush();
    }
    _onDemand = onDemand;
}

void SdlRenderer::flush() {
    if (!_kept) return;
    const DrawList* list = _kept;
    _kept = nullptr;
    settleSourcesOf(*list);
    drawFrame(*list);
}

bool SdlRenderer::listUses(const DrawList& list, uint64_t textureId) {
    // Every texture of a kept list or a waiting draw is alive: one going away has them done first.
    for (const DrawList::Command& command : list.commands())
        if (command.texture && command.texture->getId() == textureId) return true;
    return false;
}

void SdlRenderer::settleSourcesOf(const DrawList& list) {
    if (_waiting.empty()) return;
    for (const DrawList::Command& command : list.commands())
        if (command.texture) runWaitingDraws(command.texture->getId());
}

void SdlRenderer::runWaitingDraws(uint64_t targetId) {
    auto it = _waiting.find(targetId);
    if (it == _waiting.end()) return;
    std::vector<WaitingDraw> draws = std::move(it->second);
    _waiting.erase(it);
    for (const WaitingDraw& draw : draws) {
        settleSourcesOf(draw.list);
        drawIntoTexture(draw.target, draw.list, draw.clear ? &draw.clearColor : nullptr);
    }
}

void SdlRenderer::settleReadersOf(uint64_t textureId) {
    if (_kept && listUses(*_kept, textureId)) flush();
    std::vector<uint64_t> readers;
    for (const auto& entry : _waiting)
        for (const WaitingDraw& draw : entry.second)
            if (entry.first != textureId && listUses(draw.list, textureId)) {
                readers.push_back(entry.first);
                break;
            }
    for (uint64_t reader : readers) runWaitingDraws(reader);
}

void SdlRenderer::drawFrame(const DrawList& list) {
    ++_frameNumber;
    // The pictures a screen's first frame needs (a background, a sheet or two) are decoded side by side.
    decodeAhead(list);
    useTarget(_frame);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    drawList(list, _view, _frame);
    _undecodable.clear();
    if (_window) {
        if (!_direct) {
            SDL_SetRenderTarget(_renderer, nullptr);
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_RenderCopy(_renderer, _frame.texture, nullptr, nullptr);
        }
        SDL_RenderPresent(_renderer);
    }
    evictUnused();
}

void SdlRenderer::renderToTexture(Texture2D* texture, const DrawList& list, const Color4B* clear) {
    if (!_onDemand) {
        drawIntoTexture(texture, list, clear);
        return;
    }
    settleReadersOf(texture->getId());
    std::vector<WaitingDraw>& draws = _waiting[texture->getId()];
    if (clear) draws.clear();  // the clear covers whatever waited before it
    draws.push_back({texture, list, clear != nullptr, clear ? *clear : Color4B()});
    // A texture drawn into again and again without a clear (a trail) is drawn now and then, so waiting draws
    // never pile up in a long run.
    if (draws.size() >= kMaxWaitingDraws) runWaitingDraws(texture->getId());
}

void SdlRenderer::drawIntoTexture(Texture2D* texture, const DrawList& list, const Color4B* clear) {
    SDL_Texture* sdl = targetFor(texture);
    if (!sdl) return;
    Target target{sdl, texture->getPixelsWide(), texture->getPixelsHigh()};
    auto savedClips = std::move(_clipStack);
    _clipStack.clear();
    useTarget(target);
    if (clear) {
        SDL_SetRenderDrawColor(_renderer, clear->r, clear->g, clear->b, clear->a);
        SDL_RenderClear(_renderer);
    }
    drawList(list, Mapping{1, 1, 0, 0, 1}, target);
    _clipStack = std::move(savedClips);
    useTarget(_frame);
}

void SdlRenderer::clearTexture(Texture2D* texture, const Color4B& color) {
    renderToTexture(texture, DrawList(), &color);
}

bool SdlRenderer::readFrame(Image& out) {
    flush();
    std::vector<uint8_t> pixels(std::size_t(_frame.width) * _frame.height * 4);
    SDL_SetRenderTarget(_renderer, _frame.texture);
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), _frame.width * 4) == 0;
    if (!ok) logWithTag(LogLevel::Error, kTag, "cannot read the frame: %s", SDL_GetError());
    return ok && out.initWithRawData(std::move(pixels), _frame.width, _frame.height);
}

bool SdlRenderer::writeFrame(const std::string& path) {
    flush();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        logWithTag(LogLevel::Error, kTag, "cannot write PNG %s", path.c_str());
        return false;
    }
    // Read back a band of rows at a time: the frame is never copied whole.
    constexpr int kBandRows = 32;
    const int w = _frame.width, h = _frame.height;
    std::vector<uint8_t> band(std::size_t(w) * kBandRows * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = png && info;  // kept across libpng's error jump
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        SDL_SetRenderTarget(_renderer, _frame.texture);
        for (int top = 0; ok && top < h; top += kBandRows) {
            const SDL_Rect rows{0, top, w, std::min(kBandRows, h - top)};
            ok = SDL_RenderReadPixels(_renderer, &rows, SDL_PIXELFORMAT_RGBA32, band.data(), w * 4) == 0;
            for (int r = 0; ok && r < rows.h; ++r) png_write_row(png, &band[std::size_t(r) * w * 4]);
        }
        if (ok) png_write_end(png, info);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    const bool closed = std::fclose(file) == 0;
    if (!closed || !ok) {
        logWithTag(LogLevel::Error, kTag, "cannot write PNG %s: %s", path.c_str(), SDL_GetError());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

// A picture file on its way to the device: read and, for a PNG, given its locked texture on the main thread;
// decoded (on any thread); then handed over on the main thread.
struct SdlRenderer::Decoding {
    std::string path;
    std::vector<unsigned char> bytes;
    ImageHeader header;
    bool read = false;
    SDL_Texture* texture = nullptr;  // a PNG's, locked until finished
    void* pixels = nullptr;
    int pitch = 0;
    bool decoded = false;
    SDL_Surface* surface = nullptr;  // any other format's pixels
};

SDL_Texture* SdlRenderer::textureFor(Texture2D* texture) {
    auto it = _textures.find(texture->getId());
    if (it != _textures.end()) {
        auto picture = _pictures.find(texture->getId());
        if (picture != _pictures.end()) picture->second = _listNumber;
        return it->second;
    }
    SDL_Texture* sdl = nullptr;
    if (Image* image = texture->getImage()) {
        sdl = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->getWidth(),
                                image->getHeight());
        if (sdl) SDL_UpdateTexture(sdl, nullptr, image->getData().data(), image->getWidth() * 4);
        // Its pixels exist nowhere else: this copy stays as long as the texture does.
        if (sdl) texture->dropImage();
    } else if (!texture->getPath().empty()) {
        if (_undecodable.count(texture->getId())) return nullptr;  // failed ahead in this frame (logged)
        Decoding decoding;
        startDecoding(texture->getPath(), decoding);
        decode(decoding);
        bool opaque = false;
        sdl = finishDecoding(decoding, opaque);
        if (!sdl) return nullptr;  // logged; drawn as nothing
        return adoptPicture(texture, sdl, opaque);
    } else {
        return targetFor(texture);  // a render texture, or pixels never known: starts transparent
    }
    if (!sdl) {
        logWithTag(LogLevel::Error, kTag, "cannot upload %s: %s", texture->getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    _textures[texture->getId()] = sdl;
    return sdl;
}

SDL_Texture* SdlRenderer::adoptPicture(Texture2D* texture, SDL_Texture* sdl, bool opaque) {
    if (opaque) _opaque.insert(texture->getId());
    _pictures[texture->getId()] = _listNumber;
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    _textures[texture->getId()] = sdl;
    return sdl;
}

void SdlRenderer::startDecoding(const std::string& path, Decoding& d) {
    d.path = path;
    if (!FileUtils::getInstance()->readFile(path, d.bytes)) return;
    d.read = true;
    if (!readImageHeader(d.bytes.data(), d.bytes.size(), d.header) || d.header.format != ImageFormat::PNG) return;
    // A sheet is decoded straight into the texture's own pixels: it never exists twice.
    d.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, d.header.width,
                                  d.header.height);
    if (!d.texture || SDL_LockTexture(d.texture, nullptr, &d.pixels, &d.pitch) != 0) {
        logWithTag(LogLevel::Error, kTag, "cannot upload %s: %s", path.c_str(), SDL_GetError());
        if (d.texture) SDL_DestroyTexture(d.texture);
        d.texture = nullptr;
        d.read = false;
    }
}

void SdlRenderer::decode(Decoding& d) {
    if (!d.read) return;
    if (d.texture) {
        d.decoded = decodePngInto(d.bytes.data(), d.bytes.size(), d.header.width, d.header.height, d.pixels, d.pitch,
                                  d.path);
    } else {
        d.surface = decodePictureToSurface(d.bytes.data(), d.bytes.size(), d.path);
        d.decoded = d.surface != nullptr;
    }
    std::vector<unsigned char>().swap(d.bytes);
}

SDL_Texture* SdlRenderer::finishDecoding(Decoding& d, bool& opaque) {
    opaque = d.header.format == ImageFormat::JPEG;
    if (d.texture) {
        SDL_UnlockTexture(d.texture);
        if (d.decoded) return d.texture;
        SDL_DestroyTexture(d.texture);
        return nullptr;
    }
    if (!d.surface) return nullptr;
    SDL_Texture* sdl = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, d.surface->w,
                                         d.surface->h);
    if (sdl) {
        SDL_LockSurface(d.surface);
        SDL_UpdateTexture(sdl, nullptr, d.surface->pixels, d.surface->pitch);
        SDL_UnlockSurface(d.surface);
    } else {
        logWithTag(LogLevel::Error, kTag, "cannot upload %s: %s", d.path.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(d.surface);  // the device copy is the only one kept
    d.surface = nullptr;
    return sdl;
}

void SdlRenderer::decodeAhead(const DrawList& list) {
    std::vector<Texture2D*> wanted;
    for (const DrawList::Command& command : list.commands()) {
        Texture2D* t = command.texture;
        if (!t || t->getImage() || t->getPath().empty() || _textures.count(t->getId())) continue;
        if (std::find(wanted.begin(), wanted.end(), t) == wanted.end()) wanted.push_back(t);
    }
    // One picture is decoded where it is drawn.
    if (wanted.size() < 2) return;
    std::vector<Decoding> decodings(wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) startDecoding(wanted[i]->getPath(), decodings[i]);
    std::vector<std::future<void>> others;
    for (std::size_t i = 1; i < decodings.size(); ++i)
        others.push_back(std::async(std::launch::async, [&decodings, i] { decode(decodings[i]); }));
    decode(decodings[0]);
    for (auto& other : others) other.wait();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        bool opaque = false;
        if (SDL_Texture* sdl = finishDecoding(decodings[i], opaque))
            adoptPicture(wanted[i], sdl, opaque);
        else
            _undecodable.insert(wanted[i]->getId());
    }
}

void SdlRenderer::releaseUnusedPictures() {
    for (auto it = _pictures.begin(); it != _pictures.end();) {
        if (_listNumber - it->second <= kKeepPictureFrames) {
            ++it;
            continue;
        }
        // A kept frame or a waiting draw that shows it is still drawn from the file: it is decoded again then.
        auto device = _textures.find(it->first);
        if (device != _textures.end()) {
            SDL_DestroyTexture(device->second);
            _textures.erase(device);
        }
        it = _pictures.erase(it);
    }
}

SDL_Texture* SdlRenderer::targetFor(Texture2D* texture) {
    auto it = _textures.find(texture->getId());
    if (it != _textures.end()) return it->second;
    SDL_Texture* sdl = createTarget(_renderer, texture->getPixelsWide(), texture->getPixelsHigh());
    if (!sdl) {
        logWithTag(LogLevel::Error, kTag, "cannot create a render target: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, sdl);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    SDL_SetRenderTarget(_renderer, previous);
    applyClip();
    _textures[texture->getId()] = sdl;
    return sdl;
}

SDL_Texture* SdlRenderer::scratch(int index, int width, int height) {
    if (std::size_t(index) >= _scratch.size()) _scratch.resize(std::size_t(index) + 1, Target{nullptr, 0, 0});
    Target& t = _scratch[std::size_t(index)];
    if (!t.texture || t.width != width || t.height != height) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        t = {createTarget(_renderer, width, height), width, height};
    }
    return t.texture;
}

void SdlRenderer::drawList(const DrawList& list, const Mapping& mapping, const Target& target) {
    drawRange(list, 0, list.commands().size(), mapping, target);
}

std::size_t SdlRenderer::matchingStencilParts(const DrawList& list, std::size_t begin, std::size_t& content) const {
    const auto& commands = list.commands();
    int depth = 0;
    content = commands.size();
    for (std::size_t i = begin; i < commands.size(); ++i) {
        auto kind = commands[i].kind;
        if (kind == DrawList::Command::Kind::StencilBegin) ++depth;
        if (kind == DrawList::Command::Kind::StencilContent && depth == 1 && content == commands.size()) content = i;
        if (kind == DrawList::Command::Kind::StencilEnd && --depth == 0) return i;
    }
    return commands.size();
}

namespace {

// SDL's software rasteriser overflows on large textured triangles that are not axis-aligned (a big sprite
// rotating while it scales crashed it). Such triangles are cut at their edge midpoints until every edge is
// short; the cut is exact for affine mapping. Axis-aligned quads do not come here (see copyRectQuad).
constexpr float kMaxSlantedEdge = 256;

bool axisAligned(const SDL_FPoint& a, const SDL_FPoint& b) {
    return std::fabs(a.x - b.x) < 0.01f || std::fabs(a.y - b.y) < 0.01f;
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mix = [](Uint8 p, Uint8 q) { return static_cast<Uint8>((p + q + 1) / 2); };
    return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

void splitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out,
                   int depth) {
    auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return std::hypot(p.position.x - q.position.x, p.position.y - q.position.y);
    };
    const int aligned = axisAligned(a.position, b.position) + axisAligned(b.position, c.position) +
                        axisAligned(c.position, a.position);
    const float longest = std::max({length(a, b), length(b, c), length(c, a)});
    if (aligned >= 2 || longest <= kMaxSlantedEdge || depth >= 6) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    splitTriangle(a, ab, ca, out, depth + 1);
    splitTriangle(ab, b, bc, out, depth + 1);
    splitTriangle(ca, bc, c, out, depth + 1);
    splitTriangle(ab, bc, ca, out, depth + 1);
}

bool samePoint(const SDL_FPoint& a, const SDL_FPoint& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Two triangles (six vertices) that tile an axis-aligned rectangle of one colour, whose texture is mapped
// straight, mirrored or turned by quarters, are drawn as one scaled, flipped and turned copy of the texture
// rectangle. SDL's triangle rasteriser read outside the texture on large such quads (a big picture turned a
// quarter crashed the program); its copy is exact. planRectCopy is false for any other pair.
struct RectCopy {
    SDL_Rect source;
    SDL_FRect target;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color colour;
};

// Which of the four corners the point is (-1: none).
int cornerOf(const SDL_FPoint& point, const SDL_FPoint (&corners)[4]) {
    for (int q = 0; q < 4; ++q)
        if (samePoint(point, corners[q])) return q;
    return -1;
}

// The bounds of a quad's six vertices when they have one colour and span at least a pixel each way.
bool uniformBounds(const SDL_Vertex* v, float& x0, float& y0, float& x1, float& y1) {
    for (int k = 1; k < 6; ++k)
        if (!sameColour(v[k].color, v[0].color)) return false;
    x0 = x1 = v[0].position.x;
    y0 = y1 = v[0].position.y;
    for (int k = 1; k < 6; ++k) {
        x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
    }
    return x1 - x0 >= 1 && y1 - y0 >= 1;
}

bool planRectCopy(SDL_Texture* texture, const SDL_Vertex* v, RectCopy& plan) {
    float x0, y0, x1, y1;
    if (!uniformBounds(v, x0, y0, x1, y1)) return false;
    // Corners top-left, top-right, bottom-left, bottom-right (target y runs down); each vertex must be one.
    const SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    SDL_FPoint uv[4];
    int seen[2][4] = {{0}};
    for (int k = 0; k < 6; ++k) {
        const int corner = cornerOf(v[k].position, corners);
        if (corner < 0) return false;
        if (seen[0][corner] + seen[1][corner] > 0 &&
            (std::fabs(uv[corner].x - v[k].tex_coord.x) > 1e-5f || std::fabs(uv[corner].y - v[k].tex_coord.y) > 1e-5f))
            return false;
        uv[corner] = v[k].tex_coord;
        ++seen[k / 3][corner];
    }
    // Each triangle has three different corners and both hold the two ends of a diagonal.
    for (int t = 0; t < 2; ++t)
        if (seen[t][0] + seen[t][1] + seen[t][2] + seen[t][3] != 3 || std::max({seen[t][0], seen[t][1], seen[t][2],
                                                                                seen[t][3]}) != 1)
            return false;
    const bool diagonal03 = seen[0][0] && seen[0][3] && seen[1][0] && seen[1][3];
    const bool diagonal12 = seen[0][1] && seen[0][2] && seen[1][1] && seen[1][2];
    if (!diagonal03 && !diagonal12) return false;

    const float u0 = std::min({uv[0].x, uv[1].x, uv[2].x, uv[3].x}), u1 = std::max({uv[0].x, uv[1].x, uv[2].x, uv[3].x});
    const float w0 = std::min({uv[0].y, uv[1].y, uv[2].y, uv[3].y}), w1 = std::max({uv[0].y, uv[1].y, uv[2].y, uv[3].y});
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    SDL_Rect source;
    source.x = static_cast<int>(std::lround(u0 * tw));
    source.y = static_cast<int>(std::lround(w0 * th));
    source.w = static_cast<int>(std::lround(u1 * tw)) - source.x;
    source.h = static_cast<int>(std::lround(w1 * th)) - source.y;
    if (source.w <= 0 || source.h <= 0) return false;

    // The turn (clockwise, as SDL turns) and mirroring whose corners show the quad's texture coordinates.
    const float corner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const float tolU = (u1 - u0) * 1e-3f + 1e-6f, tolV = (w1 - w0) * 1e-3f + 1e-6f;
    for (int turn = 0; turn < 4; ++turn) {
        for (int flip = 0; flip < 4; ++flip) {
            bool fits = true;
            for (int q = 0; q < 4 && fits; ++q) {
                float sx = corner[q][0], sy = corner[q][1], nx = sx, ny = sy;
                // Undo the turn: a clockwise quarter maps (x, y) to (-y, x).
                if (turn == 1) nx = sy, ny = -sx;
                if (turn == 2) nx = -sx, ny = -sy;
                if (turn == 3) nx = -sy, ny = sx;
                if (flip & 1) nx = -nx;
                if (flip & 2) ny = -ny;
                const float eu = u0 + (nx + 1) / 2 * (u1 - u0), ev = w0 + (ny + 1) / 2 * (w1 - w0);
                fits = std::fabs(eu - uv[q].x) <= tolU && std::fabs(ev - uv[q].y) <= tolV;
            }
            if (!fits) continue;
            const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            const float dw = (turn % 2) ? y1 - y0 : x1 - x0, dh = (turn % 2) ? x1 - x0 : y1 - y0;
            const SDL_FRect target{cx - dw / 2, cy - dh / 2, dw, dh};
            const int flags = ((flip & 1) ? SDL_FLIP_HORIZONTAL : 0) | ((flip & 2) ? SDL_FLIP_VERTICAL : 0);
            plan = {source, target, 90.0 * turn, static_cast<SDL_RendererFlip>(flags), v[0].color};
            return true;
        }
    }
    return false;
}

// An untextured quad of one colour that is an axis-aligned rectangle, as colour layers are: filled as a
// rectangle, which SDL does many times faster than rasterising its two triangles.
bool planRectFill(const SDL_Vertex* v, SDL_FRect& rect) {
    float x0, y0, x1, y1;
    if (!uniformBounds(v, x0, y0, x1, y1)) return false;
    const SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    int seen[2][4] = {{0}};
    for (int k = 0; k < 6; ++k) {
        const int corner = cornerOf(v[k].position, corners);
        if (corner < 0) return false;
        ++seen[k / 3][corner];
    }
    // Each triangle is three different corners, and the corners they leave out are opposite: together they
    // cover the rectangle once.
    int missing[2] = {-1, -1};
    for (int t = 0; t < 2; ++t)
        for (int q = 0; q < 4; ++q) {
            if (seen[t][q] > 1) return false;
            if (seen[t][q] == 0) {
                if (missing[t] >= 0) return false;
                missing[t] = q;
            }
        }
    if (missing[0] < 0 || missing[1] != 3 - missing[0]) return false;
    rect = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Untextured triangles, in order: rectangles of one colour filled as such, the rest rasterised.
void drawUntextured(SDL_Renderer* renderer, const std::vector<SDL_Vertex>& vertices, SDL_BlendMode blend) {
    std::size_t from = 0;  // first vertex not yet drawn
    auto rasterise = [&](std::size_t to) {
        if (to > from) SDL_RenderGeometry(renderer, nullptr, vertices.data() + from, int(to - from), nullptr, 0);
        from = to;
    };
    for (std::size_t q = 0; q + 6 <= vertices.size(); q += 6) {
        SDL_FRect rect;
        if (!planRectFill(&vertices[q], rect)) continue;
        rasterise(q);
        const SDL_Color& c = vertices[q].color;
        // Fully opaque with the normal blend: the same pixels as blending.
        const bool opaque = c.a == 255 && blend == SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer, &rect);
        if (opaque) SDL_SetRenderDrawBlendMode(renderer, blend);
        from = q + 6;
    }
    rasterise(vertices.size());
}

// `solid`: the picture has no transparent pixel and is drawn at full opacity with the normal blend, so copying
// it unblended gives the same pixels, several times faster when scaled (a full-screen background is).
void drawRectCopy(SDL_Renderer* renderer, SDL_Texture* texture, const RectCopy& plan, bool solid) {
    SDL_SetTextureColorMod(texture, plan.colour.r, plan.colour.g, plan.colour.b);
    SDL_SetTextureAlphaMod(texture, plan.colour.a);
    const bool unblended = solid && plan.colour.a == 255;
    if (unblended) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyExF(renderer, texture, &plan.source, &plan.target, plan.angle, nullptr, plan.flip);
    if (unblended) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void splitLargeSlantedTriangles(std::vector<SDL_Vertex>& vertices) {
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (std::size_t t = 0; t + 3 <= vertices.size(); t += 3)
        splitTriangle(vertices[t], vertices[t + 1], vertices[t + 2], out, 0);
    vertices.swap(out);
}

}  // namespace

void SdlRenderer::drawRange(const DrawList& list, std::size_t begin, std::size_t end, const Mapping& m,
                            const Target& target) {
    const auto& commands = list.commands();
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    std::vector<SDL_Vertex> mapped, pending;
    for (std::size_t i = begin; i < end; ++i) {
        const auto& c = commands[i];
        switch (c.kind) {
            case DrawList::Command::Kind::Triangles: {
                SDL_Texture* texture = c.texture ? textureFor(c.texture) : nullptr;
                if (c.texture && !texture) break;
                SDL_BlendMode blend = c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
                if (texture) SDL_SetTextureBlendMode(texture, blend);
                SDL_SetRenderDrawBlendMode(_renderer, blend);
                mapped.clear();
                mapped.reserve(c.indexCount);
                for (uint32_t k = 0; k < c.indexCount; ++k) {
                    const Vertex& v = vertices[indices[c.firstIndex + k]];
                    mapped.push_back({{v.position.x * m.sx + m.ox, v.position.y * m.sy + m.oy},
                                      sdlColor(v.color),
                                      {v.texCoord.x, v.texCoord.y}});
                }
                if (!texture) {
                    drawUntextured(_renderer, mapped, blend);
                    break;
                }
                // Axis-aligned quads are copied, the rest goes to the triangle rasteriser, in drawing order.
                pending.clear();
                auto flush = [&] {
                    if (pending.empty()) return;
                    splitLargeSlantedTriangles(pending);
                    SDL_RenderGeometry(_renderer, texture, pending.data(), int(pending.size()), nullptr, 0);
                    pending.clear();
                };
                const bool solid = blend == SDL_BLENDMODE_BLEND && _opaque.count(c.texture->getId()) > 0;
                std::size_t q = 0;
                for (; q + 6 <= mapped.size(); q += 6) {
                    RectCopy plan;
                    if (planRectCopy(texture, &mapped[q], plan)) {
                        flush();
                        drawRectCopy(_renderer, texture, plan, solid);
                    } else {
                        pending.insert(pending.end(), mapped.begin() + q, mapped.begin() + q + 6);
                    }
                }
                pending.insert(pending.end(), mapped.begin() + q, mapped.end());
                flush();
                break;
            }
            case DrawList::Command::Kind::Text:
                drawText(c, m);
                break;
            case DrawList::Command::Kind::ClipRectBegin: {
                float x0 = c.clipRect.getMinX() * m.sx + m.ox, x1 = c.clipRect.getMaxX() * m.sx + m.ox;
                float y0 = c.clipRect.getMinY() * m.sy + m.oy, y1 = c.clipRect.getMaxY() * m.sy + m.oy;
                PixelRect r{int(std::lround(std::min(x0, x1))), int(std::lround(std::min(y0, y1))), 0, 0};
                r.w = int(std::lround(std::max(x0, x1))) - r.x;
                r.h = int(std::lround(std::max(y0, y1))) - r.y;
                if (!_clipStack.empty()) {
                    const PixelRect& o = _clipStack.back();
                    int nx = std::max(r.x, o.x), ny = std::max(r.y, o.y);
                    r.w = std::min(r.x + r.w, o.x + o.w) - nx;
                    r.h = std::min(r.y + r.h, o.y + o.h) - ny;
                    r.x = nx;
                    r.y = ny;
                }
                _clipStack.push_back(r);
                applyClip();
                break;
            }
            case DrawList::Command::Kind::ClipRectEnd:
                if (!_clipStack.empty()) _clipStack.pop_back();
                applyClip();
                break;
            case DrawList::Command::Kind::StencilBegin: {
                std::size_t content = 0;
                std::size_t stencilEnd = matchingStencilParts(list, i, content);
                drawStencil(list, i + 1, content, std::min(stencilEnd, end), m, target);
                i = stencilEnd;
                break;
            }
            case DrawList::Command::Kind::StencilContent:
            case DrawList::Command::Kind::StencilEnd:
                break;
        }
    }
}

// Stencil and content go to two scratch targets; a CPU pass keeps the content where the stencil covers and
// draws the result back onto the target.
void SdlRenderer::drawStencil(const DrawList& list, std::size_t begin, std::size_t content, std::size_t end,
                              const Mapping& m, const Target& target) {
    int depth = 2 * _stencilDepth;
    int w = target.width, h = target.height;
    SDL_Texture* mask = scratch(depth, w, h);
    SDL_Texture* body = scratch(depth + 1, w, h);
    if (!mask || !body) return;
    Target maskTarget{mask, w, h}, bodyTarget{body, w, h};
    ++_stencilDepth;  // nested stencils use the next pair of scratch targets
    const auto& command = list.commands()[std::min(content, list.commands().size() - 1)];
    float threshold = command.alphaThreshold;
    bool inverted = command.inverted;
    for (auto* t : {&maskTarget, &bodyTarget}) {
        useTarget(*t);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        drawRange(list, t == &maskTarget ? begin : content + 1, t == &maskTarget ? content : end, m, *t);
    }
    --_stencilDepth;
    std::vector<uint8_t> maskPixels(std::size_t(w) * h * 4), bodyPixels(maskPixels.size());
    useTarget(maskTarget);
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, maskPixels.data(), w * 4);
    useTarget(bodyTarget);
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, bodyPixels.data(), w * 4);
    for (std::size_t p = 0; p < bodyPixels.size(); p += 4) {
        float coverage = maskPixels[p + 3] / 255.f;
        if (threshold < 1) coverage = coverage > threshold ? 1.f : 0.f;
        if (inverted) coverage = 1 - coverage;
        uint8_t a = bodyPixels[p + 3];
        if (a > 0)  // drawn onto transparent black: undo the darkening of the colour
            for (int k = 0; k < 3; ++k) bodyPixels[p + k] = uint8_t(std::min(255, bodyPixels[p + k] * 255 / a));
        bodyPixels[p + 3] = uint8_t(std::lround(a * coverage));
    }
    SDL_Texture* combined = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    useTarget(target);
    if (combined) {
        SDL_UpdateTexture(combined, nullptr, bodyPixels.data(), w * 4);
        SDL_SetTextureBlendMode(combined, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(_renderer, combined, nullptr, nullptr);
        SDL_DestroyTexture(combined);
    }
}

SdlRenderer::TextRaster* SdlRenderer::rasterFor(const std::string& fontFile, float fontSize, bool bold, int outline,
                                                const std::string& text, float scale) {
    int pixelSize = FontCache::pixelSizeFor(fontSize * scale);
    int outlinePx = outline > 0 ? std::max(1, int(std::lround(outline * scale))) : 0;
    TextKey key{fontFile, pixelSize, bold, outlinePx, text};
    auto it = _texts.find(key);
    if (it != _texts.end()) {
        it->second.lastUse = _frameNumber;
        return &it->second;
    }
    Font* font = FontCache::getInstance().getRasterFont(fontFile, pixelSize, bold, outlinePx);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font->handle(), text.c_str(), SDL_Color{255, 255, 255, 255});
    TextRaster raster;
    raster.lastUse = _frameNumber;
    if (surface) {
        raster.texture = SDL_CreateTextureFromSurface(_renderer, surface);
        raster.width = surface->w;
        raster.height = surface->h;
        SDL_FreeSurface(surface);
        if (raster.texture) SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
    }
    return &(_texts[key] = raster);
}

void SdlRenderer::drawText(const DrawList::Command& c, const Mapping& m) {
    const TextBlock& block = *c.text;
    float scale = m.textScale;
    auto quad = [&](SDL_Texture* texture, float left, float top, float width, float height, const Color4B& color) {
        // Block space: origin bottom-left, y up; `top` is measured down from the block's top edge.
        float y1 = block.size.height - top, y0 = y1 - height;
        Vec2 corners[4] = {{left, y0}, {left + width, y0}, {left, y1}, {left + width, y1}};
        SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        SDL_Vertex v[4];
        for (int k = 0; k < 4; ++k) {
            Vec2 world = c.transform.apply(corners[k]);
            v[k] = {{world.x * m.sx + m.ox, world.y * m.sy + m.oy}, sdlColor(color), uv[k]};
        }
        static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, texture, v, 4, kIndices, 6);
    };
    for (const auto& line : block.lines) {
        for (const auto& piece : line.pieces) {
            if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
            bool rich = piece.run < block.runs.size();
            const std::string& fontFile = rich ? block.runs[piece.run].fontFile : block.fontFile;
            float size = rich ? block.runs[piece.run].fontSize : block.fontSize;
            bool bold = rich ? block.runs[piece.run].bold : block.bold;
            bool underline = rich ? block.runs[piece.run].underline : block.underline;
            Color4B color = modulate(rich ? block.runs[piece.run].color : block.textColor, c.color);
            Font* metrics = FontCache::getInstance().getFont(fontFile, size, bold);
            if (!metrics) continue;
            float left = line.x + piece.x;
            float baseline = line.top + line.ascent;
            float top = baseline - float(metrics->ascent()) - float(block.outline);
            if (block.outline > 0) {
                if (TextRaster* o = rasterFor(fontFile, size, bold, block.outline, piece.text, scale); o && o->texture)
                    quad(o->texture, left, top, o->width / scale, o->height / scale, modulate(block.outlineColor, c.color));
            }
            TextRaster* r = rasterFor(fontFile, size, bold, 0, piece.text, scale);
            if (!r || !r->texture) continue;
            float inset = float(block.outline);
            quad(r->texture, left + inset, top + inset, r->width / scale, r->height / scale, color);
            if (underline) {
                float thickness = std::max(1.f / scale, size / 16);
                quad(nullptr, left + inset, baseline + thickness, r->width / scale, thickness, color);
            }
        }
    }
}

void SdlRenderer::evictUnused() {
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frameNumber - it->second.lastUse >= kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
