#include "core/ToastMessageView.h"

#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"

ToastMessageView* ToastMessageView::create() { return engine::createAndInit<ToastMessageView>(); }

bool ToastMessageView::init() {
    if (!engine::Sprite::init()) return false;
    engine::Sprite* card = engine::Sprite::createWithSpriteFrameName("ToastPopup.png");
    if (card) {
        addChild(card);
        const float w = card->getContentSize().width, h = card->getContentSize().height;
        const std::string font = FontManager::getGridFontName();
        const engine::Color4B white(255, 255, 255, 255);
        GlobalSettingManager* settings = GlobalSettingManager::getInstance();
        float lift = (settings->IsMidRes() || settings->IsSSDRes()) ? 0.03f * h : 0;
        _title = engine::ui::Text::create("Reward!", font, 0.15f * h);
        const std::string sample = "Share this meaning to get 5 hints free!";
        _message = engine::ui::Text::create(sample, font, 0.13f * h);
        if (_title && _message) {
            _title->setTextAreaSize(engine::Size(0.9f * w, 0.18f * h));
            _title->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
            _title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            _title->setTextColor(white);
            _title->setTouchScaleChangeEnabled(true);
            _title->setPosition(engine::Vec2(w / 2, 0.9f * h + lift));
            card->addChild(_title, 2);
            float line = 0;
            if (auto* probe = engine::Label::createWithTTF(sample, font, 0.13f * h)) line = probe->getContentSize().height;
            _message->setTextAreaSize(engine::Size(0.85f * w, 4 * line));
            _message->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
            _message->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
            _message->setTextColor(white);
            _message->setTouchScaleChangeEnabled(true);
            _message->setPosition(engine::Vec2(w / 2, 0.9f * h - 1.5f * _title->getContentSize().height));
            card->addChild(_message);
        }
    }
    schedule(engine::schedule_selector(&ToastMessageView::onMessageProcessingloop), 2.5f);
    setVisible(false);
    return true;
}

void ToastMessageView::Show(const std::string& title, const std::string& message) {
    if (title.empty() || message.empty()) return;
    _titles.push_back(title);
    _messages.push_back(message);
}

void ToastMessageView::SetEnable(bool enable) {
    _enabled = enable;
    if (!enable) {
        setVisible(false);
        _showing = false;
    }
}

void ToastMessageView::onMessageProcessingloop(float) {
    if (!_enabled) return;
    if (!_titles.empty() && !_messages.empty() && !_showing) {
        std::string title = _titles.front(), message = _messages.front();
        _titles.pop_front();
        _messages.pop_front();
        if (_title && _message) {
            _title->setString(title);
            _message->setString(message);
        }
        setVisible(true);
        _showing = true;
    } else {
        _showing = false;
        setVisible(false);
    }
}

std::string ToastMessageView::getTitleText() const { return _title ? _title->getString() : ""; }

std::string ToastMessageView::getMessageText() const { return _message ? _message->getString() : ""; }
