#include "play/LetterRack.h"

#include "engine/base/Ref.h"

LetterRack* LetterRack::create() { return engine::createAndInit<LetterRack>(); }
LetterRack::LetterRack() = default;
LetterRack::~LetterRack() = default;
bool LetterRack::init() { return BaseView::init(); }
void LetterRack::InitializeLetterRack(float width, float height) {
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
}
bool LetterRack::LoadLetterRack(_GameData&) { return true; }
void LetterRack::OnSelectedLetter(EventSelectedLetter*) {}
void LetterRack::OnRemoveDeselectedLetter(EventRemoveDeselectedLetter*) {}
void LetterRack::OnEmptyLetterRack(EventEmptyLetterRack*) {}
void LetterRack::onWrongWordPlayEffect(engine::Node*) {}
void LetterRack::onWrongWordAnimComplete(engine::Node*) {}
bool LetterRack::isShaking() const { return false; }
void LetterRack::FitHolder() {}
void LetterRack::StopShake() {}
