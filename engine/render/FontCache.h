#pragma once
// TrueType fonts opened through FileUtils with SDL_ttf. Metrics are taken at design size, so text layout is the
// same whether or not anything is drawn; renderers ask for bigger raster fonts separately.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

// One opened face at one pixel size and style.
class Font {
public:
    Font(_TTF_Font* handle, std::shared_ptr<std::vector<unsigned char>> bytes, int pixelSize, bool bold);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return _pixelSize; }
    bool isBold() const { return _bold; }
    // Pixels that emboldened ink reaches past the last plain advance of a line (0 for a plain font).
    int inkSpill() const { return _inkSpill; }
    int ascent() const { return _ascent; }
    int descent() const { return _descent; }  // negative below the baseline
    // Ascent minus descent.
    int height() const { return _ascent - _descent; }

    // Measured width: glyph advances (bold included) plus pair kerning. Widths are additive through a Pen, which
    // carries the previous code point across pieces of one line.
    struct Pen {
        float width = 0;
        uint32_t previous = 0;
    };
    void advance(Pen& pen, const char* text, std::size_t size);
    float measure(const std::string& text);

    _TTF_Font* handle() const { return _handle; }

private:
    int glyphAdvance(uint32_t codepoint);
    int kerning(uint32_t left, uint32_t right);

    _TTF_Font* _handle;
    std::shared_ptr<std::vector<unsigned char>> _bytes;  // SDL_ttf reads from this buffer while the font lives
    int _pixelSize;
    bool _bold;
    int _inkSpill = 0;
    int _ascent = 0;
    int _descent = 0;
    bool _hasKerning = false;
    std::vector<int16_t> _asciiAdvance;  // -1 = not yet known
    std::unordered_map<uint32_t, int> _advance;
    std::vector<int16_t> _asciiKerning;  // 128 x 128, INT16_MIN = not yet known
};

class FontCache {
public:
    static FontCache& getInstance();
    // Closes every font (the test driver resets between tests).
    static void destroyInstance();

    // The font for a file (resolved through the search paths) at round(size) pixels (at least 1); nullptr and one
    // log line naming the file when it is missing or not a font. Failures are remembered, so the log says it once.
    Font* getFont(const std::string& file, float size, bool bold = false);
    // A raster font for drawing (any pixel size, optional outline); nullptr when the file does not open.
    Font* getRasterFont(const std::string& file, int pixelSize, bool bold, int outline);

    static int pixelSizeFor(float size);

private:
    FontCache();
    ~FontCache();
    Font* open(const std::string& file, int pixelSize, bool bold, int outline);
    std::shared_ptr<std::vector<unsigned char>> bytesFor(const std::string& file);

    using Key = std::tuple<std::string, int, bool, int>;
    std::map<Key, std::unique_ptr<Font>> _fonts;
    std::map<std::string, std::shared_ptr<std::vector<unsigned char>>> _files;  // by name as asked
    std::map<std::string, bool> _failed;
    bool _ttfReady = false;
};

// Decodes the next UTF-8 code point at text[i] and moves i past it (invalid bytes count as U+FFFD, one byte each).
uint32_t nextCodepoint(const char* text, std::size_t size, std::size_t& i);

}  // namespace engine
