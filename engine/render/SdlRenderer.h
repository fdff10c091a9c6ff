#pragma once
// Draws draw lists with SDL_Renderer (SDL_RenderGeometry): into the window (through a frame-size target texture
// when the window shows the frame scaled), or offscreen with the software renderer on a surface (no display
// needed). Pictures are decoded from
// their files and uploaded when a draw first needs them, and a picture no frame list has shown for
// kKeepPictureFrames lists is let go (decoded again should it come back); text lines are rasterised by SDL_ttf at
// font size x view scale and cached while in use.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // About a second at 60 frames per second: what the screens on show draw stays, what they left goes.
    static constexpr uint64_t kKeepPictureFrames = 60;

    // window == nullptr: offscreen. nullptr (logged) when SDL cannot make the renderer.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, const Size& frameSize);
    ~SdlRenderer() override;

    // World (design units, y up) to frame pixels: x * scale + offset, with the NO_BORDER cut-off.
    void setView(const Size& designSize, float scale);
    // Clears to black, draws the list into the frame and shows it in the window (if any). When drawing on
    // demand, only keeps the list: it is drawn when the frame's pixels are read or flush() is called.
    void renderFrame(const DrawList& list);

    // On demand (offscreen runs, where only captures look at pixels) the frame's list is kept and so are draws
    // into render textures (copied), to be done when a drawn frame needs them. A kept list must stay valid until
    // it is drawn or dropped. Whatever waits is done before a picture it uses goes away or changes, so the
    // pixels are those of drawing at once. Switching it off does everything that waits.
    void setDrawOnDemand(bool onDemand);
    // Draws the kept frame, if any.
    void flush();
    // Forgets the kept frame (its list is about to be rebuilt and nobody reads that frame any more).
    void dropKeptFrame() { _kept = nullptr; }
    // Frames drawn so far.
    uint64_t framesDrawn() const { return _frameNumber; }
    // Pictures that have a device copy now (render targets included).
    std::size_t texturesHeld() const { return _textures.size(); }
    bool holdsTexture(uint64_t textureId) const { return _textures.count(textureId) > 0; }

    void renderToTexture(Texture2D* target, const DrawList& list, const Color4B* clear) override;
    void clearTexture(Texture2D* target, const Color4B& color) override;
    bool readFrame(Image& out) override;
    bool writeFrame(const std::string& path) override;

    const Size& frameSize() const { return _frameSize; }

private:
    struct Mapping {
        float sx, sy, ox, oy;  // pixel = (x * sx + ox, y * sy + oy)
        float textScale;       // raster scale for text
    };
    struct Target {
        SDL_Texture* texture;
        int width, height;
    };
    struct TextKey {
        std::string font;
        int pixelSize;
        bool bold;
        int outline;
        std::string text;
        bool operator<(const TextKey& o) const {
            return std::tie(font, pixelSize, bold, outline, text) < std::tie(o.font, o.pixelSize, o.bold, o.outline, o.text);
        }
    };
    struct TextRaster {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUse = 0;
    };

    SdlRenderer() = default;
    struct WaitingDraw {
        Texture2D* target;
        DrawList list;
        bool clear;
        Color4B clearColor;
    };
    void drawFrame(const DrawList& list);
    void drawIntoTexture(Texture2D* texture, const DrawList& list, const Color4B* clear);
    static bool listUses(const DrawList& list, uint64_t textureId);
    // Does the draws waiting for the textures the list uses (before drawing the list).
    void settleSourcesOf(const DrawList& list);
    void runWaitingDraws(uint64_t targetId);
    // Before a texture changes or goes: the kept frame and waiting draws that show it are done first.
    void settleReadersOf(uint64_t textureId);
    void drawList(const DrawList& list, const Mapping& mapping, const Target& target);
    void drawRange(const DrawList& list, std::size_t begin, std::size_t end, const Mapping& mapping,
                   const Target& target);
    void drawText(const DrawList::Command& command, const Mapping& mapping);
    void drawStencil(const DrawList& list, std::size_t begin, std::size_t content, std::size_t end,
                     const Mapping& mapping, const Target& target);
    std::size_t matchingStencilParts(const DrawList& list, std::size_t begin, std::size_t& content) const;
    void useTarget(const Target& target);
    void applyClip();
    SDL_Texture* textureFor(Texture2D* texture);
    // A picture file as a texture of its own, in three steps (a null texture, logged, when it cannot be read or
    // decoded); `opaque`: the picture's format has no transparency. Only decode() may run on another thread.
    struct Decoding;
    void startDecoding(const std::string& path, Decoding& decoding);
    static void decode(Decoding& decoding);
    SDL_Texture* finishDecoding(Decoding& decoding, bool& opaque);
    // Takes a decoded picture's device copy as the texture's.
    SDL_Texture* adoptPicture(Texture2D* texture, SDL_Texture* sdl, bool opaque);
    // Decodes side by side the pictures of the list not yet on the device, when there are several.
    void decodeAhead(const DrawList& list);
    SDL_Texture* targetFor(Texture2D* texture);
    TextRaster* rasterFor(const std::string& font, float fontSize, bool bold, int outline, const std::string& text,
                          float scale);
    SDL_Texture* scratch(int index, int width, int height);
    void evictUnused();
    void releaseUnusedPictures();

    SDL_Renderer* _renderer = nullptr;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;  // offscreen output
    Target _frame{};  // texture nullptr: the renderer's own pixels
    bool _direct = false;
    Size _frameSize;
    Mapping _view{1, -1, 0, 0, 1};
    std::unordered_map<uint64_t, SDL_Texture*> _textures;  // by Texture2D id
    // Device copies decoded from files (Texture2D id -> the last frame list that drew it).
    std::unordered_map<uint64_t, uint64_t> _pictures;
    std::unordered_set<uint64_t> _opaque;
    std::unordered_set<uint64_t> _undecodable;  // pictures whose decoding ahead failed in the frame being drawn  // pictures decoded from a format without transparency (Texture2D ids)
    uint64_t _listNumber = 0;  // frame lists handed over so far (drawn or kept)
    std::map<TextKey, TextRaster> _texts;
    std::vector<Target> _scratch;  // stencil mask and content passes, by nesting depth
    struct PixelRect {
        int x, y, w, h;
    };
    std::vector<PixelRect> _clipStack;  // intersected clip rects in target pixels
    int _stencilDepth = 0;
    uint64_t _frameNumber = 0;
    bool _onDemand = false;
    const DrawList* _kept = nullptr;  // the frame to draw when asked (on demand)
    std::unordered_map<uint64_t, std::vector<WaitingDraw>> _waiting;  // draws into render textures, by target id
};

}  // namespace engine
