#pragma once
// Text of several runs from a small markup: <font face size color="#rrggbb">, <a href>, <b>, <i>, <u>, <br/> and
// the XML entities (parsed inside a synthetic root). Runs flow and wrap at the box width, each line as tall as
// its tallest font, from the box top; the box neither adapts nor clips.
// Links: the widget's own swallowing listener claims a began only when it and all ancestors are visible and the
// point is on a link run; the ended opens that link if still on it (default: Application::openURL).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class RichText : public Widget {
public:
    struct Run {
        std::string text;
        std::string face;
        float size = 0;
        Color4B color = Color4B::WHITE;
        bool bold = false, italic = false, underline = false;
        std::string href;
    };
    static constexpr float kDefaultSize = 24;

    // nullptr (logged) for malformed markup.
    static RichText* createWithXML(const std::string& xml);
    bool initWithXML(const std::string& xml);

    void setContentSize(const Size& box) override;
    // Lays the runs out in the box (done at creation and on every box change).
    void formatText();
    void setOpenUrlHandler(std::function<void(const std::string& url)> handler) { _openUrl = std::move(handler); }
    std::string getPlainText() const;
    std::string getShownText() const override { return getPlainText(); }
    const std::vector<Run>& getRuns() const { return _runs; }
    // Link areas in node space, after formatting.
    struct LinkArea {
        Rect rect;
        std::string href;
    };
    const std::vector<LinkArea>& getLinkAreas() const { return _links; }
    // The lines of the last formatting (pieces refer to runs by index).
    const std::vector<TextLine>& getLines() const { return _lines; }

    void draw(DrawList& list, const AffineTransform& transform) override;

private:
    const LinkArea* linkAt(const Vec2& worldPoint) const;

    std::vector<Run> _runs;
    std::vector<TextLine> _lines;
    std::vector<LinkArea> _links;
    std::shared_ptr<const TextBlock> _block;
    std::function<void(const std::string&)> _openUrl;
    std::string _pressedHref;
};

}  // namespace engine::ui
