#include "services/OptOutPopupView.h"

#include <algorithm>

#include "core/FontManager.h"
#include "core/LanguageManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "services/PopupParts.h"

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);
// Nearly white: at half opacity the small print turned grey on the green plate.
const engine::Color4B kFaded(255, 255, 255, 220);
}  // namespace

OptOutPopupView::OptOutPopupView() {
    setPopupType(POPUP_OPT_OUT);
    _frameStyle = 0;
}

bool OptOutPopupView::init() {
    if (!BasePopupView::init()) return false;
    const float w = _frameSize.width, h = _frameSize.height;
    const std::string font = FontManager::getGridFontName();
    LanguageManager* texts = LanguageManager::getInstance();

    _heading = popupparts::addLabel(_frame, texts->getLangString("optout_head"), 0.08f * w, kWhite, engine::Vec2());
    _subheading = popupparts::addLabel(_frame, texts->getLangString("optout_internet_adv"), 0.05f * w, kFaded,
                                       engine::Vec2());
    if (!_heading || !_subheading) return false;
    const float headingHeight = _heading->getContentSize().height;
    _heading->setPosition(engine::Vec2(w / 2, belowTopRim(h - 0.8f * headingHeight, headingHeight / 2)));
    _subheading->setAnchorPoint(engine::Vec2(0, 0.5f));
    // Never above the heading's bottom: the two labels' own heights may not leave room at the nominal place.
    const float headingBottom = _heading->getPosition().y - headingHeight / 2;
    const float subheadingHalf = _subheading->getContentSize().height / 2;
    _subheading->setPosition(engine::Vec2(0.05f * w, std::min(h - 1.6f * headingHeight, headingBottom - subheadingHalf)));

    // The paragraphs take 29.5 lines of their font; where the frame is too short for that at the nominal size,
    // the font is made smaller until they end above the frame's bottom margin.
    const float top0 = _subheading->getPosition().y - subheadingHalf;
    const float room = top0 - 0.03f * h;
    float size = 0.04f * w;
    auto lineOf = [&](float fontSize) {
        engine::Label* probe = engine::Label::createWithTTF("Test", font, fontSize);
        return probe ? probe->getContentSize().height : fontSize;
    };
    float line = lineOf(size);
    const float kTotalLines = 29.5f;
    if (kTotalLines * line > room) {
        size *= room / (kTotalLines * line);
        line = lineOf(size);
        while (kTotalLines * line > room && size > 1) line = lineOf(size -= 0.5f);
    }
    // From the top down: each paragraph's box is a number of lines high; the gaps between them differ.
    struct Paragraph {
        const char* key;
        int lines;
        float gapBefore;  // in lines, from the end of the box before
    };
    const Paragraph kParagraphs[] = {{"optout_internet_adv_msg1", 3, 0},
                                     {"optout_internet_adv_msg2_android", 5, 0.5f},
                                     {"optout_internet_adv_msg3", 12, 0.5f},
                                     {"optout_internet_adv_msg4", 4, -0.5f},
                                     {"optout_internet_adv_msg5", 5, 0}};
    float top = top0;
    for (const Paragraph& p : kParagraphs) {
        top -= p.gapBefore * line;
        AddOptOutText(p.key, font, size, 0.9f * w, p.lines * line, 0.05f * w, top);
        top -= p.lines * line;
    }
    setVisible(false);
    return true;
}

void OptOutPopupView::AddOptOutText(std::string key, std::string font, float size, float width, float height, float x,
                                    float y) {
    engine::ui::Text* text =
        popupparts::addWrappedText(_frame, LanguageManager::getInstance()->getLangString(key), font, size, kFaded,
                                   engine::Size(width, height), engine::Vec2(0, 1), engine::Vec2(x, y));
    if (!text) return;
    _paragraphs.push_back(text);
}
