/*
 * Opens TrueType fonts from memory, keeps them by file, pixel size, boldness and outline, and
 * measures UTF-8 text with them. A request goes through open(), which reuses a cached Font or
 * builds one over file bytes shared by the sizes and styles of that file. Measuring walks the text
 * one code point at a time, adding kerning and advance. Font pointers handed out belong to the
 * cache and stay valid until destroyInstance(), after which getInstance() starts an empty one.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {
constexpr int16_t kUnknownKerning = std::numeric_limits<int16_t>::min();
FontCache* g_instance = nullptr;
}  // namespace

// The caller guarantees i < size. The top bits of the first byte tell how many continuation bytes
// follow: 0xE2 >> 4 is 14, so two. E2 82 AC then builds 0x2, 0x82 and finally 0x20AC, and i moves
// by 3.
uint32_t nextCodepoint(const char* text, std::size_t size, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The last continuation byte sits at i + extra, so a sequence cut off by the end of the text
    // is refused before it is read.
    if (extra < 0 || (extra > 0 && i + std::size_t(extra) >= size)) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(text[i + std::size_t(k)]);
        if ((cc & 0xC0) != 0x80) {
            // Just the lead byte is skipped: the byte that broke the sequence may start a
            // character of its own and is decoded next.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

Font::Font(_TTF_Font* handle, std::shared_ptr<std::vector<unsigned char>> bytes, int pixelSize, bool bold)
    : _handle(handle), _bytes(std::move(bytes)), _pixelSize(pixelSize), _bold(bold) {
    _ascent = TTF_FontAscent(handle);
    _descent = TTF_FontDescent(handle);
    _hasKerning = TTF_GetFontKerning(handle) != 0;
    // open() has already set the bold style on the handle. The style is switched off to measure a
    // plain "H" and must be put back, since the same handle draws the text.
    if (bold) {
        int boldWidth = 0, plainWidth = 0, h = 0;
        TTF_SizeUTF8(handle, "H", &boldWidth, &h);
        TTF_SetFontStyle(handle, TTF_STYLE_NORMAL);
        TTF_SizeUTF8(handle, "H", &plainWidth, &h);
        TTF_SetFontStyle(handle, TTF_STYLE_BOLD);
        _inkSpill = std::max(0, boldWidth - plainWidth);
    }
    _asciiAdvance.assign(128, -1);
    _asciiKerning.assign(128 * 128, kUnknownKerning);
}

// The handle closes before _bytes is released, because an open font still reads from that buffer.
Font::~Font() { TTF_CloseFont(_handle); }

int Font::glyphAdvance(uint32_t cp) {
    if (cp < 128 && _asciiAdvance[cp] >= 0) return _asciiAdvance[cp];
    if (cp >= 128) {
        auto it = _advance.find(cp);
        if (it != _advance.end()) return it->second;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // Emboldening widens each glyph's reported advance, but text is drawn at the plain advances (the bold ink
    // spills over by a pixel or two): measured with the bold advances, a bold line came out narrower than its
    // box and sat left of centre.
    if (_bold) TTF_SetFontStyle(_handle, TTF_STYLE_NORMAL);
    if (TTF_GlyphMetrics32(_handle, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    if (_bold) TTF_SetFontStyle(_handle, TTF_STYLE_BOLD);
    if (cp < 128)
        _asciiAdvance[cp] = static_cast<int16_t>(adv);
    else
        _advance[cp] = adv;
    return adv;
}

// A left of 0 means the Pen has no previous code point. ASCII pairs are remembered at left * 128 +
// right, so 'A' (65) before 'V' (86) uses slot 8406.
int Font::kerning(uint32_t left, uint32_t right) {
    if (!_hasKerning || left == 0) return 0;
    if (left < 128 && right < 128) {
        int16_t& slot = _asciiKerning[left * 128 + right];
        if (slot == kUnknownKerning) slot = static_cast<int16_t>(TTF_GetFontKerningSizeGlyphs32(_handle, left, right));
        return slot;
    }
    return TTF_GetFontKerningSizeGlyphs32(_handle, left, right);
}

void Font::advance(Pen& pen, const char* text, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        uint32_t cp = nextCodepoint(text, size, i);
        pen.width += float(kerning(pen.previous, cp) + glyphAdvance(cp));
        pen.previous = cp;
    }
}

float Font::measure(const std::string& text) {
    Pen pen;
    advance(pen, text.data(), text.size());
    return pen.width;
}

FontCache::FontCache() {
    _ttfReady = TTF_Init() == 0;  // counted: pairs with the TTF_Quit below
    if (!_ttfReady) logWithTag(LogLevel::Error, "font", "cannot start the font library: %s", TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts have to close while the library still runs; left to member destruction they would go
    // after TTF_Quit.
    _fonts.clear();
    if (_ttfReady) TTF_Quit();
}

FontCache& FontCache::getInstance() {
    hookRenderModule();
    if (!g_instance) g_instance = new FontCache();
    return *g_instance;
}

void FontCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

int FontCache::pixelSizeFor(float size) {
    // 12.5 becomes 13, while 0.3 rounds to 0 and is raised to 1.
    long px = std::lround(size);
    return px < 1 ? 1 : int(px);
}

std::shared_ptr<std::vector<unsigned char>> FontCache::bytesFor(const std::string& file) {
    auto it = _files.find(file);
    if (it != _files.end()) return it->second;
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!FileUtils::getInstance()->readFile(file, *bytes)) return nullptr;
    _files[file] = bytes;
    return bytes;
}

Font* FontCache::open(const std::string& file, int pixelSize, bool bold, int outline) {
    Key key{file, pixelSize, bold, outline};
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second.get();
    // Failure is remembered by file name alone, so one bad attempt also refuses sizes and styles
    // not yet opened.
    if (!_ttfReady || _failed.count(file)) return nullptr;
    auto bytes = bytesFor(file);
    _TTF_Font* handle = nullptr;
    if (bytes) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        // The 1 hands the stream to SDL_ttf, which closes it even when opening fails; the bytes
        // stay ours.
        handle = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        if (!handle) logWithTag(LogLevel::Error, "font", "not a usable font: %s", file.c_str());
    }  // a missing file was logged by FileUtils
    if (!handle) {
        _failed[file] = true;
        return nullptr;
    }
    TTF_SetFontStyle(handle, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    if (outline > 0) TTF_SetFontOutline(handle, outline);
    auto font = std::make_unique<Font>(handle, std::move(bytes), pixelSize, bold);
    Font* raw = font.get();
    _fonts.emplace(key, std::move(font));
    return raw;
}

Font* FontCache::getFont(const std::string& file, float size, bool bold) {
    return open(file, pixelSizeFor(size), bold, 0);
}

Font* FontCache::getRasterFont(const std::string& file, int pixelSize, bool bold, int outline) {
    return open(file, pixelSize < 1 ? 1 : pixelSize, bold, outline < 0 ? 0 : outline);
}

}  // namespace engine
