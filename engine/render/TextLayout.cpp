/*
 * Breaks runs of text into lines and places those lines in a box. TextFlow keeps one open line and
 * a pen for its last piece; words are measured on a copy of that pen and committed only once their
 * place is settled. Text goes in run by run, and finish() comes last because it hands the lines
 * away. Placement then needs the finished widths and heights, and layoutText chains the two steps
 * for text in a single font.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

std::string TextLine::text() const {
    std::string out;
    for (const auto& piece : pieces) out += piece.text;
    return out;
}

void TextFlow::noteFont(Font& font) {
    // Half of the extra goes above the baseline and half below: ascent 20, descent -5 and extra 4
    // give 22 + 7 = 29. The two maxima are kept apart because fonts on a line share its baseline,
    // so the height may combine one font's ascent with another's descent.
    _current.ascent = std::max(_current.ascent, float(font.ascent()) + _extra / 2);
    _descent = std::max(_descent, float(-font.descent()) + _extra / 2);
    _current.height = std::max(_current.height, _current.ascent + _descent);
}

void TextFlow::startLine() {
    // The first call only opens a line; later ones also close the current line. Its width comes
    // from _inkEnd, so a line of spaces alone measures 0, without the extra.
    if (_haveLine) {
        _current.width = _inkEnd > 0 ? _inkEnd + _extra : 0;
        _lines.push_back(std::move(_current));
    }
    _current = TextLine();
    _pen = Font::Pen();
    _inkEnd = 0;
    _descent = 0;
    _haveLine = true;
}

float TextFlow::lineWidth() const {
    return _current.pieces.empty() ? 0 : _current.pieces.back().x + _current.pieces.back().width;
}

// Returns the x from which _pen.width counts, so the sum of the two is the right edge whether the
// run continues or changes. It may reset _pen, so call it before copying the pen.
float TextFlow::pieceStart(std::size_t run) {
    if (_current.pieces.empty() || _current.pieces.back().run != run) {
        _pen = Font::Pen();  // a new piece measures from its own start
        return lineWidth();
    }
    return _current.pieces.back().x;
}

void TextFlow::appendToLine(Font& font, std::size_t run, const std::string& text, const Font::Pen& after,
                            std::size_t inkEnd) {
    if (text.empty()) return;
    if (_current.pieces.empty() || _current.pieces.back().run != run) {
        TextPiece piece;
        piece.run = run;
        piece.x = lineWidth();
        _current.pieces.push_back(piece);
    }
    TextPiece& piece = _current.pieces.back();
    // inkEnd is the byte count up to the last non-space, or 0 for spaces alone, which leaves
    // _inkEnd untouched. This needs the pen from before the text, so it must precede the
    // assignment of after.
    if (inkEnd > 0) {
        Font::Pen ink = _pen;
        font.advance(ink, text.data(), inkEnd);
        _inkEnd = piece.x + ink.width;
    }
    piece.text += text;
    // The pen has been advancing since the piece began, so this is the whole piece's width, not an
    // increment.
    piece.width = after.width;
    _pen = after;
    noteFont(font);
}

void TextFlow::addParagraph(Font& font, std::size_t run, const std::string& text) {
    if (!_haveLine) startLine();
    // Done even for empty text, so that a blank line gets the font's height.
    noteFont(font);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t wordStart = text.find_first_not_of(' ', i);
        if (wordStart == std::string::npos) wordStart = text.size();
        std::size_t wordEnd = text.find(' ', wordStart);
        if (wordEnd == std::string::npos) wordEnd = text.size();
        std::string spaces = text.substr(i, wordStart - i), word = text.substr(wordStart, wordEnd - wordStart);
        i = wordEnd;
        if (_wrapped && _current.pieces.empty()) spaces.clear();
        pieceStart(run);
        if (word.empty()) {  // trailing spaces: kept, never counted
            Font::Pen pen = _pen;
            font.advance(pen, spaces.data(), spaces.size());
            appendToLine(font, run, spaces, pen, 0);
            break;
        }
        std::string both = spaces + word;
        Font::Pen pen = _pen;
        font.advance(pen, both.data(), both.size());
        // Spaces and word are measured together and the extra counts too: with limit 100 and extra
        // 4, a word ending at 96 stays and one ending at 97 does not.
        if (fits(pieceStart(run) + pen.width)) {
            appendToLine(font, run, both, pen, both.size());
            continue;
        }
        // Tests ink rather than pieces, so a line holding only spaces is not left behind as a
        // blank one.
        if (_inkEnd > 0) {  // the line holds something: the word starts the next one
            startLine();
            _wrapped = true;
            pen = Font::Pen();
            // Only the word is measured and appended, which drops the spaces at the break.
            font.advance(pen, word.data(), word.size());
            if (fits(pen.width)) {
                appendToLine(font, run, word, pen, word.size());
                continue;
            }
        } else if (!spaces.empty()) {  // leading spaces stay, the word splits after them
            Font::Pen sp = _pen;
            font.advance(sp, spaces.data(), spaces.size());
            appendToLine(font, run, spaces, sp, 0);
        }
        // Too wide for any line: split at character boundaries, at least one character per line.
        std::size_t k = 0;
        while (k < word.size()) {
            std::size_t next = k;
            nextCodepoint(word.data(), word.size(), next);
            std::string ch = word.substr(k, next - k);
            float chStart = pieceStart(run);
            Font::Pen cp = _pen;
            font.advance(cp, ch.data(), ch.size());
            // k is unchanged, so the same character is tried again on the new line. There _inkEnd
            // is 0, so it is placed even when wider than the limit, which keeps the loop from
            // repeating forever.
            if (!fits(chStart + cp.width) && _inkEnd > 0) {
                startLine();
                _wrapped = true;
                continue;
            }
            appendToLine(font, run, ch, cp, ch.size());
            k = next;
        }
    }
}

void TextFlow::addText(Font& font, std::size_t run, const std::string& text) {
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        // Runs for empty stretches too: "a\n" makes two lines, the second empty, and an empty
        // string makes one.
        addParagraph(font, run, text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        lineBreak(font);
        start = nl + 1;
    }
}

void TextFlow::lineBreak(Font& font) {
    if (!_haveLine) startLine();
    // Gives the closing line a height even if it is empty; the call after startLine() does the
    // same for the new line, whose measures were just reset.
    noteFont(font);
    startLine();
    _wrapped = false;
    noteFont(font);
}

std::vector<TextLine> TextFlow::finish(Font& fallbackFont) {
    if (!_haveLine) startLine();
    // Reached when no text or break was ever added: the result is then one empty line of the
    // fallback font's height.
    if (_current.height <= 0) noteFont(fallbackFont);
    _current.width = _inkEnd > 0 ? _inkEnd + _extra : 0;
    _lines.push_back(std::move(_current));
    _haveLine = false;
    return std::move(_lines);
}

float placeLines(std::vector<TextLine>& lines, float width, float height, TextHAlignment hAlign,
                 TextVAlignment vAlign) {
    float stacked = 0;
    for (const auto& line : lines) stacked += line.height;
    // For lines stacking to 60 in a height of 100, CENTER starts at 20 and BOTTOM at 40. Taller
    // text gives a negative top: 120 in 100 starts at -10 or -20. The room beside a line behaves
    // alike.
    float top = 0;
    if (height > 0 && vAlign == TextVAlignment::CENTER) top = (height - stacked) / 2;
    if (height > 0 && vAlign == TextVAlignment::BOTTOM) top = height - stacked;
    for (auto& line : lines) {
        line.top = top;
        top += line.height;
        float room = width - line.width;
        line.x = hAlign == TextHAlignment::CENTER ? room / 2 : hAlign == TextHAlignment::RIGHT ? room : 0;
    }
    return stacked;
}

TextLayout layoutText(Font& font, const std::string& text, const TextStyle& style) {
    float extra = 2.0f * float(std::max(0, style.outline));
    TextFlow flow(style.dimensions.width, extra);
    flow.addText(font, 0, text);
    TextLayout layout;
    layout.lines = flow.finish(font);
    // Added after wrapping, so it moves no line break, but before the widest line is sought and
    // the lines are aligned, so both include it.
    if (const int spill = font.inkSpill())
        for (auto& line : layout.lines)
            if (line.width > 0) line.width += float(spill);
    layout.lineHeight = float(font.height()) + extra;
    float width = style.dimensions.width;
    if (width <= 0)
        for (const auto& line : layout.lines) width = std::max(width, line.width);
    float stacked = placeLines(layout.lines, width, style.dimensions.height, style.hAlign, style.vAlign);
    // A given height is reported as it is, even when the lines stack higher.
    layout.size = Size(width, style.dimensions.height > 0 ? style.dimensions.height : stacked);
    return layout;
}

}  // namespace engine
