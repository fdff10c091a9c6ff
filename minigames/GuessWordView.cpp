/*
 * Runs a spelling question: it takes a word from GuessWordManager, builds swapped copies of it,
 * shuffles them and writes them on the menu made for that word length. Three menus are built once
 * and kept hidden, and a question shows the one at slot length - 5. The base class owns the
 * answer, the options and the handling of a tap, so a button's position must equal its option's
 * index in _options.
 */
#include "minigames/GuessWordView.h"

#include <utility>

#include "core/AudioManager.h"
#include "core/FontManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "minigames/GuessWordManager.h"

namespace {
// The swapped pairs of each length, in order.
const std::vector<std::pair<int, int>>& swapsFor(std::size_t length) {
    // Positions count from 0, and no pair touches the first or the last one. For "PLANT", {1, 2}
    // gives "PALNT" and {2, 3} gives "PLNAT".
    static const std::vector<std::pair<int, int>> none, five{{1, 2}, {2, 3}}, six{{1, 2}, {3, 4}, {2, 3}},
        seven{{1, 2}, {3, 4}, {2, 3}, {4, 5}};
    return length == 5 ? five : length == 6 ? six : length == 7 ? seven : none;
}
}  // namespace

std::vector<std::string> GuessWordView::MisspellingsOf(const std::string& word) {
    std::vector<std::string> options{word};
    for (const auto& swap : swapsFor(word.size())) {
        // Each copy starts from the word itself, so the swaps do not add up. A pair of equal
        // letters yields the word again: "HELLO" with {2, 3} stays "HELLO".
        std::string copy = word;
        std::swap(copy[swap.first], copy[swap.second]);
        options.push_back(copy);
    }
    return options;
}

bool GuessWordView::buildGameArea() {
    const float b = _back;
    _hint = engine::Label::createWithTTF("Tap and select the correct word", FontManager::getGridFontName(), 0.5f * b);
    if (!_hint) return false;
    _hint->setTextColor(engine::Color4B(255, 255, 255, 255));
    _hint->enableBold();
    _hint->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    const float g = _hint->getContentSize().height;
    _hint->setPosition(engine::Vec2(_width / 2, _barPlace.y - 3 * g + _barLift / 2));
    addChild(_hint);
    // The menus come after the hint line because createMenu measures its lower edge to find their
    // upper limit.
    return CreateMenuForWord5() && CreateMenuForWord6() && CreateMenuForWord7();
}

bool GuessWordView::createMenu(int slot, int count) {
    engine::Vector<engine::MenuItem*> items;
    for (int position = 0; position < count; ++position) {
        engine::MenuItemSprite* button = makeOptionButton("SublevelBg.png", position);
        if (!button) return false;
        _buttons[slot].push_back(button);
        items.pushBack(button);
    }
    // The first button's height stands for all of them, so count must be at least 1.
    const float p = _buttons[slot][0]->getContentSize().height;
    for (engine::MenuItemSprite* button : _buttons[slot]) _labels[slot].push_back(AddLabelControl(button, 0.6f * p));
    _menus[slot] = engine::Menu::createWithArray(items);
    _menus[slot]->alignItemsVerticallyWithPadding(0.1f * p);
    _menus[slot]->setPosition(engine::Vec2(_width / 2, _height / 2 - p + _barLift));
    // Between the hint line and the heart box, whatever the number of options.
    const float hintBottom = _hint->getPositionY() - _hint->getContentSize().height / 2;
    fitMenu(_menus[slot], count, p, hintBottom - gap(), heartBoxTop() + gap());
    _menus[slot]->setVisible(false);
    addChild(_menus[slot]);
    return true;
}

void GuessWordView::reInitQuestionSource() { GuessWordManager::getInstance()->ReInitWordList(); }

void GuessWordView::GetNextWordAndSetupPlay() {
    beginQuestion();
    GuessWordManager::getInstance()->GetNextWordToGuess(_answer);
    _wordLength = static_cast<int>(_answer.size());
    // All menus are hidden first, since the last question may have used another length. An empty
    // word matches no branch and leaves them hidden.
    for (engine::Menu* menu : _menus)
        if (menu) menu->setVisible(false);
    if (_wordLength == 7) {
        if (_menus[2]) _menus[2]->setVisible(true);
        SetWordsToGuessForWord7();
    } else if (_wordLength == 6) {
        if (_menus[1]) _menus[1]->setVisible(true);
        SetWordsToGuessForWord6();
    } else if (_wordLength == 5) {
        if (_menus[0]) _menus[0]->setVisible(true);
        SetWordsToGuessForWord5();
    }
    endQuestionSetup();
}

void GuessWordView::addWords(std::vector<std::string>& options) {
    _options = MisspellingsOf(_answer);
    // The shuffle works on _options in place, so the copy handed out afterwards has the order that
    // _answerPosition refers to.
    placeAnswer();
    options = _options;
}

void GuessWordView::setWords(int slot) {
    std::vector<std::string> options;
    addWords(options);
    for (std::size_t i = 0; i < _labels[slot].size(); ++i)
        if (_labels[slot][i]) _labels[slot][i]->setString(i < options.size() ? options[i] : std::string());
}

engine::Menu* GuessWordView::getOptionsMenu(int length) const {
    return length >= 5 && length <= 7 ? _menus[length - 5] : nullptr;
}

void GuessWordView::BlinkGuessOption(int position, bool white) {
    if (_wordLength < 5 || _wordLength > 7) return;
    const auto& buttons = _buttons[_wordLength - 5];
    if (position >= 0 && position < static_cast<int>(buttons.size())) tint(buttons[position], white);
}

void GuessWordView::ShowErrorByBlinkingOff() {
    // After a wrong tap the right button is the one that turns green, which shows the player the
    // answer; the matching "on" step turns it white again.
    BlinkGuessOption(_answerPosition, false);
    AudioManager::getInstance()->PlayAlreadyFoundWord();
}

void GuessWordView::ShowErrorByBlinkingOn() { BlinkGuessOption(_answerPosition, true); }

void GuessWordView::hideOptionsArea() {
    for (engine::Menu* menu : _menus)
        if (menu) menu->setVisible(false);
}

std::vector<engine::MenuItemSprite*> GuessWordView::getShownOptions() const {
    engine::Menu* menu = getOptionsMenu(_wordLength);
    // A hidden menu counts as no options, so the list is empty while a result is on screen.
    if (!menu || !menu->isVisible()) return {};
    return _buttons[_wordLength - 5];
}
