/*
 * Shows the letters of the current swipe as text on a tinted plate, driven by three events that
 * the constructor subscribes to. The string _text holds the letters: handlers edit it first, then
 * copy it to the label and refit the plate. A clear for a wrong word shakes the strip and empties
 * it at the end, while other clears empty it at once. InitializeLetterRack has to build the label
 * first, since until then the handlers return without doing anything.
 */
#include "play/LetterRack.h"

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FontManager.h"
#include "data/GameData.h"
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {
// The strip never shows more than this many bytes.
constexpr std::size_t kMaxLetters = 24;
constexpr int kShakeTag = 31;
}  // namespace

LetterRack* LetterRack::create() { return engine::createAndInit<LetterRack>(); }

LetterRack::LetterRack() {
    EventManager::RegisterForEvent(this, &LetterRack::OnSelectedLetter);
    EventManager::RegisterForEvent(this, &LetterRack::OnEmptyLetterRack);
    EventManager::RegisterForEvent(this, &LetterRack::OnRemoveDeselectedLetter);
}

// Mirrors the constructor one for one, so that no event is delivered to a destroyed strip.
LetterRack::~LetterRack() {
    EventManager::UnRegisterForEvent(this, &LetterRack::OnSelectedLetter);
    EventManager::UnRegisterForEvent(this, &LetterRack::OnEmptyLetterRack);
    EventManager::UnRegisterForEvent(this, &LetterRack::OnRemoveDeselectedLetter);
}

bool LetterRack::init() {
    _backgroundColor = engine::Color4B(255, 255, 0, 0);
    _hasBackground = false;
    return BaseView::init();
}

void LetterRack::InitializeLetterRack(float width, float height) {
    setContentSize(engine::Size(width, height));
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    // A later call still updates the size fields, but the label keeps the font size it got from
    // the first height.
    if (_label) return;  // built once
    _label = engine::Label::createWithTTF(" ", FontManager::getGridFontName(), static_cast<float>(_height) * 0.8f);
    if (!_label) return;
    _label->setColor(FontManager::getFontLetterSelectColor());
    _label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(_label, 1);
    // The strip rests a tenth of the label's height below zero, so a height of 50 gives y = -5.
    // The spot is stored because an interrupted shake has to be put back there.
    _labelHome = engine::Vec2(0, -0.1f * _label->getBoundingBox().size.height);
    _label->setPosition(_labelHome);
    _holder = engine::Sprite::createWithSpriteFrameName("LetterSequenceHolder.png");
    if (_holder) {
        // As a child of the label at depth -1, the plate draws behind the text and moves with it
        // during a shake.
        _label->addChild(_holder, -1);
        _holder->setPosition(engine::Vec2(_label->getFontSize() * 0.5f, static_cast<float>(_height) * 0.5f));
        _holder->setVisible(false);
        _holderSize = _holder->getContentSize();
    }
}

bool LetterRack::LoadLetterRack(_GameData& puzzle) {
    if (_label) _label->setColor(engine::Color3B(255, 255, 255));
    if (_holder) _holder->setColor(puzzle.lineColor);
    return true;
}

// The tagged action is itself the record of a running shake, so there is no separate flag to keep
// in step.
bool LetterRack::isShaking() const { return _label && _label->getActionByTag(kShakeTag) != nullptr; }

// A new swipe during the shake must not be wiped by the shake's pending clear: the shake stops and the strip
// goes back to its place, empty.
void LetterRack::StopShake() {
    // Without this return, each selected letter would wipe the ones before it.
    if (!isShaking()) return;
    _label->stopActionByTag(kShakeTag);
    _label->setPosition(_labelHome);
    onWrongWordAnimComplete(_label);
}

void LetterRack::OnSelectedLetter(EventSelectedLetter* event) {
    if (!event || !_label) return;
    StopShake();
    std::string candidate = _text + event->letter;
    // A letter that does not fit is refused whole: 23 bytes plus a two-byte letter makes 25, so
    // the text stays at 23.
    if (candidate.size() > kMaxLetters) return;
    _text = candidate;
    _label->setString(_text);
    FitHolder();
    if (_holder) _holder->setVisible(true);
}

void LetterRack::OnRemoveDeselectedLetter(EventRemoveDeselectedLetter* event) {
    if (!event || !_label) return;
    if (!event->letter.empty()) {
        std::size_t at = _text.rfind(event->letter);
        // Cuts from the letter's last occurrence through the end, so removing A from CATS leaves
        // C.
        if (at != std::string::npos) _text.erase(at);
    }
    _label->setString(_text);
    FitHolder();
    if (_holder) _holder->setVisible(true);
}

void LetterRack::OnEmptyLetterRack(EventEmptyLetterRack* event) {
    if (!event || !_label) return;
    if (!event->wrongWord) {
        onWrongWordAnimComplete(_label);
        return;
    }
    // The moves are relative, so restarting at an offset of -30 would also end there.
    if (isShaking()) {  // a shake already running starts over from the strip's place
        _label->stopActionByTag(kShakeTag);
        _label->setPosition(_labelHome);
    }
    // The offsets run -30, +30, -30, 0, bringing the strip home after 0.4 seconds. The clear comes
    // last so that the wrong word stays readable while it shakes.
    auto* shake = engine::Sequence::create({
        engine::MoveBy::create(0.1f, engine::Vec2(-30, 0)),
        engine::MoveBy::create(0.1f, engine::Vec2(60, 0)),
        engine::CallFuncN::create([this](engine::Node* node) { onWrongWordPlayEffect(node); }),
        engine::MoveBy::create(0.1f, engine::Vec2(-60, 0)),
        engine::MoveBy::create(0.1f, engine::Vec2(30, 0)),
        engine::CallFuncN::create([this](engine::Node* node) { onWrongWordPlayEffect(node); }),
        engine::CallFuncN::create([this](engine::Node* node) { onWrongWordAnimComplete(node); }),
    });
    if (!shake) return;
    shake->setTag(kShakeTag);
    _label->runAction(shake);
}

void LetterRack::onWrongWordPlayEffect(engine::Node*) { AudioManager::getInstance()->PlayWrongWord(); }

void LetterRack::onWrongWordAnimComplete(engine::Node*) {
    _text.clear();
    if (_label) _label->setString(_text);
    if (_holder) _holder->setVisible(false);
}

void LetterRack::FitHolder() {
    if (!_holder || !_label || _holderSize.width <= 0) return;
    // Text 100 wide gives a plate 120 wide placed at x = 48; only the width is stretched.
    const float w = _label->getBoundingBox().size.width * 1.2f;
    _holder->setScale(w / _holderSize.width, 1.0f);
    _holder->setPosition(engine::Vec2(w * 0.5f * 0.8f, _label->getContentSize().height * 0.5f));
}
