#pragma once
// The strip above the letter circle showing the letters picked in the current swipe; it shakes before clearing
// when the swipe was a wrong word. Driven only by the circle's events.
#include <string>

#include "core/BaseView.h"

class _GameData;
class EventSelectedLetter;
class EventRemoveDeselectedLetter;
class EventEmptyLetterRack;

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class LetterRack : public BaseView {
public:
    static LetterRack* create();
    LetterRack();
    ~LetterRack() override;

    bool init() override;
    // Builds the label and its holder; called once right after creation.
    void InitializeLetterRack(float width, float height);
    // Colours of a new puzzle; always true.
    bool LoadLetterRack(_GameData& puzzle);
    // Does nothing; always true.
    bool CleanLetterRack() { return true; }

    void OnSelectedLetter(EventSelectedLetter* event);
    void OnRemoveDeselectedLetter(EventRemoveDeselectedLetter* event);
    void OnEmptyLetterRack(EventEmptyLetterRack* event);

    // Steps of the wrong-word shake.
    void onWrongWordPlayEffect(engine::Node* node);
    void onWrongWordAnimComplete(engine::Node* node);

    const std::string& getText() const { return _text; }
    engine::Label* getLabel() const { return _label; }
    engine::Sprite* getHolder() const { return _holder; }
    // True while the wrong-word shake runs.
    bool isShaking() const;

private:
    void FitHolder();
    void StopShake();

    engine::Label* _label = nullptr;
    std::string _text;
    engine::Sprite* _holder = nullptr;
    engine::Size _holderSize;
    int _width = 0;
    int _height = 0;
    engine::Vec2 _labelHome;
};
