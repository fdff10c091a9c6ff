#pragma once
// Line breaking and placement of text. Coordinates are in design units with y measured down from the top of the
// text box; nodes turn them into their own space.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/FontCache.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A stretch of one run's text on one line.
struct TextPiece {
    std::size_t run = 0;
    std::string text;
    float x = 0;      // left edge within the line
    float width = 0;  // measured width of `text` (trailing spaces included)
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float x = 0;       // left edge within the box (alignment applied)
    float top = 0;     // distance from the box top
    float width = 0;   // outline included, trailing spaces excluded
    float height = 0;  // tallest font on the line, outline included
    float ascent = 0;  // baseline distance from the line top
    // The line's text when it holds one run (plain labels).
    std::string text() const;
};

// Flows runs of text into lines: splits at '\n'; greedy by space-separated words within the limit (when > 0);
// a word wider than the limit splits at character boundaries; trailing spaces do not count. Every line also
// carries `extra` (2 x outline) in its width and height.
class TextFlow {
public:
    TextFlow(float limit, float extra) : _limit(limit), _extra(extra) {}
    void addText(Font& font, std::size_t run, const std::string& text);
    void lineBreak(Font& font);
    std::vector<TextLine> finish(Font& fallbackFont);

private:
    float lineWidth() const;
    float pieceStart(std::size_t run);
    bool fits(float width) const { return _limit <= 0 || width + _extra <= _limit; }
    void addParagraph(Font& font, std::size_t run, const std::string& text);
    void appendToLine(Font& font, std::size_t run, const std::string& text, const Font::Pen& after,
                      std::size_t inkEnd);
    void startLine();
    void noteFont(Font& font);

    float _limit;
    float _extra;
    std::vector<TextLine> _lines;
    TextLine _current;
    Font::Pen _pen;          // pen of the current piece
    bool _haveLine = false;  // the current line exists (possibly empty)
    bool _wrapped = false;   // the current line began by wrapping: leading spaces are dropped
    float _inkEnd = 0;       // right edge of the last non-space character on the line
    float _descent = 0;      // deepest descent on the current line (positive)
};

struct TextStyle {
    Size dimensions;  // width 0 = no wrapping; height 0 = lines x line height
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    int outline = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    Size size;  // natural size, or the given width and/or height
};

TextLayout layoutText(Font& font, const std::string& text, const TextStyle& style);

// Sets each line's x for the alignment inside a box of `width`, and its top for `vAlign` inside `height`
// (height <= 0: stacked from the top). Returns the stacked height of the lines.
float placeLines(std::vector<TextLine>& lines, float width, float height, TextHAlignment hAlign,
                 TextVAlignment vAlign);

}  // namespace engine
