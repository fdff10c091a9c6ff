/*
 * Builds the nodes and does the small layout sums that information popups share. The add functions
 * attach what they make to the given parent, while makeButton returns an item that the caller must
 * place in a menu. For a banner under a message, the caller works out the text's end from
 * drawnHeight and passes it to bannerY before placing the banner.
 */
#include "services/PopupParts.h"

#include <algorithm>

#include "core/BasePopupView.h"
#include "core/CustomMenuItemSprite.h"
#include "core/FontManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

namespace popupparts {

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color,
                        const engine::Vec2& position) {
    engine::Label* label = engine::Label::createWithTTF(text, FontManager::getGridFontName(), size);
    if (!label) return nullptr;
    label->setTextColor(color);
    label->setPosition(position);
    parent->addChild(label, 1);
    return label;
}

engine::ui::Text* addWrappedText(engine::Node* parent, const std::string& text, const std::string& font, float size,
                                 const engine::Color4B& color, const engine::Size& box, const engine::Vec2& anchor,
                                 const engine::Vec2& position, int z) {
    engine::ui::Text* widget = engine::ui::Text::create(text, font, size);
    if (!widget) return nullptr;
    // The area fixes the wrapping width and the widget's height, so the widget's size does not
    // tell how much text is drawn; drawnHeight counts the lines instead.
    widget->setTextAreaSize(box);
    widget->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
    widget->setTextVerticalAlignment(engine::TextVAlignment::TOP);
    widget->setTextColor(color);
    widget->setAnchorPoint(anchor);
    widget->setPosition(position);
    parent->addChild(widget, z);
    return widget;
}

engine::MenuItem* makeButton(const char* frameName, const std::string& text, float factor, bool byWidth,
                             const engine::MenuItem::ccMenuCallback& callback, float scale, engine::Label** label) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!picture) return nullptr;
    // A drawn size other than the picture's goes on a holder of that size: the button's bounce sets the item's
    // own scale back to 1.
    engine::Node* face = picture;
    if (scale != 1.0f) {
        // A 200 by 80 picture at scale 0.5 gets a 100 by 40 holder with the picture's centre at
        // (50, 20).
        const engine::Size own = picture->getContentSize();
        face = engine::Node::create();
        face->setContentSize(engine::Size(own.width * scale, own.height * scale));
        picture->setScale(scale);
        picture->setPosition(engine::Vec2(own.width * scale / 2, own.height * scale / 2));
        face->addChild(picture);
    }
    // Taken from the face and not the picture, so the text follows the drawn size: factor 0.5 on
    // that 100 by 40 holder gives size 20 by height or 50 by width.
    const engine::Size size = face->getContentSize();
    engine::Label* text_ = engine::Label::createWithTTF(text, FontManager::getGridFontName(),
                                                        factor * (byWidth ? size.width : size.height));
    if (text_) {
        text_->setTextColor(engine::Color4B(255, 255, 255, 255));
        text_->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        face->addChild(text_, 1);
    }
    // Receives null when the text could not be made; the button is still returned, without a text.
    if (label) *label = text_;
    return CustomMenuItemSprite::create(face, face, face, callback, true);
}

engine::Sprite* addBanner(engine::Node* parent, const engine::Vec2& position) {
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("FreeBanner.png");
    if (!banner) return nullptr;
    banner->setColor(engine::Color3B(0, 0, 0));
    banner->setPosition(position);
    parent->addChild(banner, 1);
    return banner;
}

// The limit keeps the centre 0.55 heights below the message, which leaves a gap of 0.05 heights
// above the banner. With nominal 300 and height 100, a message ending at 400 allows 345 and the
// banner stays at 300; one ending at 320 pushes it down to 265.
float bannerY(float nominal, float messageBottom, float bannerHeight) {
    return std::min(nominal, messageBottom - 0.55f * bannerHeight);
}

float drawnHeight(engine::ui::Text* text) {
    engine::Label* label = text->getVirtualRenderer();
    // Three lines of height 40 at a vertical scale of 0.5 come to 60. The text must not be null.
    return label->getStringNumLines() * label->getLineHeight() * text->getScaleY();
}

void hideCloseButton(PopupViewBase* popup) {
    engine::Sprite* close = popup->getCloseButton();
    if (!close) return;
    close->setVisible(false);
    if (engine::Node* item = close->getParent()) item->setVisible(false);
}

}  // namespace popupparts
