/*
 * Turns a small markup into styled runs, lays them out in the widget's box and opens links on
 * touch. initWithXML() parses once: collect() flattens the element tree into _runs, whose fonts
 * are then resolved. formatText() derives the lines, link areas and drawable block from the runs
 * and is repeated when the box changes. The touch listener looks up link areas through linkAt(),
 * and draw() only submits the finished block.
 */
#include "engine/ui/RichText.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {
constexpr const char* kTag = "richtext";

// "#ff8000" gives 255, 128, 0 with full alpha. On failure the output is left alone, so the run
// keeps the colour it inherited.
bool parseColor(const char* text, Color4B& out) {
    if (!text || text[0] != '#' || std::strlen(text) != 7) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text + 1, &end, 16);
    if (*end) return false;
    out = Color4B(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255);
    return true;
}

// Walks the markup, appending runs that inherit the enclosing attributes.
void collect(const pugi::xml_node& node, RichText::Run style, std::vector<RichText::Run>& runs) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            RichText::Run run = style;
            run.text = child.value();
            runs.push_back(run);
            continue;
        }
        if (child.type() != pugi::node_element) continue;
        std::string name = child.name();
        // Each element works on its own copy of the style, so its changes reach its descendants
        // but not its siblings: "a<b>b</b>c" gives three runs with only the middle one bold.
        RichText::Run inner = style;
        if (name == "font") {
            if (auto face = child.attribute("face")) inner.face = face.value();
            if (auto size = child.attribute("size")) inner.size = size.as_float(style.size);
            if (auto color = child.attribute("color"))
                if (!parseColor(color.value(), inner.color))
                    logWithTag(LogLevel::Warn, kTag, "bad colour %s", color.value());
        } else if (name == "a") {
            // A missing href reads as empty, which makes the content plain text even inside an
            // outer link.
            inner.href = child.attribute("href").value();
        } else if (name == "b") {
            inner.bold = true;
        } else if (name == "i") {
            inner.italic = true;
        } else if (name == "u") {
            inner.underline = true;
        } else if (name == "br") {
            RichText::Run br = style;
            br.text = "\n";
            runs.push_back(br);
            continue;
        }
        // Unknown elements get here with the style unchanged, so their tags have no effect but
        // their text is kept.
        collect(child, inner, runs);
    }
}

std::string usableFace(const std::string& face) {
    if (!face.empty() && FileUtils::getInstance()->isFileExist(face)) return face;
    return Text::kFallbackFont;
}
}  // namespace

RichText* RichText::createWithXML(const std::string& xml) {
    auto* widget = new (std::nothrow) RichText();
    if (widget && widget->initWithXML(xml)) return static_cast<RichText*>(widget->autorelease());
    delete widget;
    return nullptr;
}

bool RichText::initWithXML(const std::string& xml) {
    if (!Widget::init()) return false;
    pugi::xml_document doc;
    // An XML document has a single root element, while the markup may be bare text or several
    // elements in a row.
    std::string wrapped = "<root>" + xml + "</root>";
    // With trimming masked out, the space before the tag in "one <b>two</b>" survives.
    pugi::xml_parse_result parsed = doc.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_default & ~pugi::parse_trim_pcdata);
    if (!parsed) {
        logWithTag(LogLevel::Error, kTag, "malformed rich text (%s): %s", parsed.description(), xml.c_str());
        return false;
    }
    Run base;
    base.face = Text::kFallbackFont;
    base.size = kDefaultSize;
    collect(doc.child("root"), base, _runs);
    for (Run& run : _runs) {
        std::string face = usableFace(run.face);
        if (face != run.face) logWithTag(LogLevel::Warn, kTag, "font %s not found, using %s", run.face.c_str(), face.c_str());
        run.face = face;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!isVisible() || !isAncestorsVisible()) return false;
        const LinkArea* link = linkAt(touch->getLocation());
        if (!link) return false;
        // The target is copied rather than the link pointer kept, because formatText() may rebuild
        // the link areas before the touch ends.
        _pressedHref = link->href;
        return true;
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        const LinkArea* link = linkAt(touch->getLocation());
        std::string href = std::move(_pressedHref);
        _pressedHref.clear();
        // Comparing targets instead of areas lets a link wrapped over two lines be pressed on one
        // line and released on the other.
        if (!link || link->href != href) return;
        if (_openUrl)
            _openUrl(href);
        else if (Application* app = Application::getInstance())
            app->openURL(href);
    };
    listener->onTouchCancelled = [this](Touch*, Event*) { _pressedHref.clear(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    formatText();
    return true;
}

void RichText::setContentSize(const Size& box) {
    Widget::setContentSize(box);
    if (!_runs.empty()) formatText();
}

void RichText::formatText() {
    Font* fallback = FontCache::getInstance().getFont(Text::kFallbackFont, kDefaultSize);
    if (!fallback) return;
    const Size box = getContentSize();
    TextFlow flow(box.width, 0);
    for (std::size_t i = 0; i < _runs.size(); ++i) {
        Font* font = FontCache::getInstance().getFont(_runs[i].face, _runs[i].size, _runs[i].bold);
        // The index i ties each piece to its run. A run without a font is left out of the flow,
        // but the others keep their indices, which the link lookup below and the block's run list
        // depend on.
        if (font) flow.addText(*font, i, _runs[i].text);
    }
    _lines = flow.finish(*fallback);
    placeLines(_lines, box.width, 0, TextHAlignment::LEFT, TextVAlignment::TOP);
    // Line tops count down from the box top while node space counts up, hence the flip: in a box
    // 100 high, a line at top 30 with height 24 has its lower edge at 46. A link wrapped over
    // several lines gets an area for each piece.
    _links.clear();
    for (const TextLine& line : _lines)
        for (const TextPiece& piece : line.pieces)
            if (!_runs[piece.run].href.empty())
                _links.push_back({Rect(line.x + piece.x, box.height - line.top - line.height, piece.width, line.height),
                                  _runs[piece.run].href});
    auto block = std::make_shared<TextBlock>();
    block->lines = _lines;
    block->size = box;
    for (const Run& run : _runs) block->runs.push_back({run.face, run.size, run.bold, run.underline, run.color});
    block->serial = TextBlock::nextSerial();
    _block = std::move(block);
}

std::string RichText::getPlainText() const {
    std::string out;
    for (const Run& run : _runs) out += run.text;
    return out;
}

const RichText::LinkArea* RichText::linkAt(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    for (const LinkArea& link : _links)
        if (link.rect.containsPoint(p)) return &link;
    return nullptr;
}

void RichText::draw(DrawList& list, const AffineTransform& transform) {
    // The widget's tint and opacity are passed with each draw instead of being stored in the
    // block, so changing them needs no new formatting.
    if (_block) list.addText(_block, transform, Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine::ui
