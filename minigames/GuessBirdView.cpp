/*
 * Lays out the picture frame and three answer buttons, and fills them for each question.
 * buildGameArea() creates everything hidden; GetNextWordAndSetupPlay() fetches a question from
 * GuessBirdManager, swaps the picture, fills the labels and shows both parts. Buttons, labels and
 * ordered options share one index, which is also what the blinking uses to find the answer's
 * button.
 */
#include "minigames/GuessBirdView.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "minigames/GuessBirdManager.h"

namespace {
// Marks the picture inside the frame, so the next question can find and remove it.
constexpr int kPictureTag = 17;
}  // namespace

bool GuessBirdView::buildGameArea() {
    _frame = engine::Sprite::createWithSpriteFrameName("ImageHolder.png");
    if (!_frame) return false;
    const float f = _frame->getContentSize().height;
    // Puts the frame's top edge _barHeight below _barPlace.y: with 900, 50 and a height of 400,
    // the centre is at 650 and the top at 850.
    _frame->setPosition(engine::Vec2(_width / 2, _barPlace.y - f / 2 - _barHeight));
    _frame->setVisible(false);
    addChild(_frame);
    // Has to come after the frame is placed, since the menu is fitted to the frame's position and
    // height.
    return CreateMenuForWord5();
}

bool GuessBirdView::CreateMenuForWord5() {
    for (int position = 0; position < 3; ++position) {
        engine::MenuItemSprite* button = makeOptionButton("PlayGuessButton.png", position);
        if (!button) return false;
        _buttons.push_back(button);
    }
    const float p = _buttons[0]->getContentSize().height;
    // Labels are added in button order, so _labels[i] belongs to _buttons[i].
    for (engine::MenuItemSprite* button : _buttons) _labels.push_back(AddLabelControl(button, 0.4f * p));
    _menu = engine::Menu::create(_buttons[0], _buttons[1], _buttons[2]);
    _menu->alignItemsVerticallyWithPadding(0.1f * p);
    _menu->setPosition(engine::Vec2(_width / 2, 2 * p + _topInset + _heartBoxPlace.y));
    _menu->setVisible(false);
    addChild(_menu);
    // The frame, then the options, then the heart box, top to bottom: where the screen is too short for all
    // three, the frame gives up height first.
    const float frameTop = _frame->getPositionY() + _frame->getContentSize().height / 2;
    const float frameHeight = _frame->getContentSize().height;
    // Three buttons and two paddings of 0.1 take 3.2 button heights, with a gap above and below.
    // With the frame top at 850, heart box top 150, gap 20 and buttons of 100, 340 is left: a
    // frame of 400 is scaled to 0.85 and centred at 680, so its top stays at 850.
    const float room = frameTop - (heartBoxTop() + 2 * gap() + 3.2f * p);
    if (room < frameHeight && room > 0) {
        _frame->setScale(room / frameHeight);
        _frame->setPositionY(frameTop - room / 2);
    }
    const float frameBottom = frameTop - frameHeight * _frame->getScale();
    fitMenu(_menu, 3, p, frameBottom - gap(), heartBoxTop() + gap());
    return true;
}

void GuessBirdView::reInitQuestionSource() { GuessBirdManager::getInstance()->ReInitWordList(); }

// If the picture cannot be loaded, the frame stays empty and the question still goes on.
void GuessBirdView::GetNextWordAndSetupPlay() {
    beginQuestion();
    std::vector<std::string> options;
    GuessBirdManager::getInstance()->GetNextWordToGuess(_entry, options);
    _answer = _entry.Place;
    if (_frame) {
        _frame->removeChildByTag(kPictureTag);
        if (engine::Sprite* picture = engine::Sprite::create(_entry.Img)) {
            // Both sizes are unscaled. The picture is a child of the frame, so a frame shrunk for
            // a short screen shrinks it too.
            const engine::Size frame = _frame->getContentSize();
            const engine::Size natural = picture->getContentSize();
            picture->setPosition(engine::Vec2(frame.width / 2, frame.height / 2));
            if (natural.width > 0) {
                const float scale = 0.8f * frame.width / natural.width;
                picture->setScale(scale);
                // Scaled by the width alone, a tall picture stuck out above and below the frame: only its middle,
                // as tall as the frame's opening (0.87 of the frame's height), is shown.
                const float shown = 0.87f * frame.height / scale;
                // For a 500 by 400 frame and a 1000 by 1200 picture the scale is 0.4 and 870
                // picture units fit, so 165 are cut from the top and from the bottom.
                if (shown < natural.height)
                    picture->setTextureRect(engine::Rect(0, (natural.height - shown) / 2, natural.width, shown));
            }
            // The negative order draws the picture behind the frame, whose border then covers its
            // edges.
            _frame->addChild(picture, -1, kPictureTag);
        }
        _frame->setVisible(true);
    }
    if (_menu) _menu->setVisible(true);
    SetWordsToGuessForWord5(options);
    endQuestionSetup();
}

// placeAnswer() takes no arguments, so the list is handed over in _options and copied back from
// there afterwards.
void GuessBirdView::GetWordsToAddForWord5(std::vector<std::string>& options) {
    _options = options;
    placeAnswer();
    options = _options;
}

// Works on a copy, as the ordering changes the list. Labels beyond the last option are blanked, so
// no text stays from the question before.
void GuessBirdView::SetWordsToGuessForWord5(const std::vector<std::string>& options) {
    std::vector<std::string> ordered = options;
    GetWordsToAddForWord5(ordered);
    for (std::size_t i = 0; i < _labels.size(); ++i)
        if (_labels[i]) _labels[i]->setString(i < ordered.size() ? ordered[i] : std::string());
}

// A position outside the buttons is ignored.
void GuessBirdView::BlinkGuessOption(int position, bool white) {
    if (position >= 0 && position < static_cast<int>(_buttons.size())) tint(_buttons[position], white);
}

// Half of a pair with ShowErrorByBlinkingOn(): this one takes the white tint off the right
// answer's button and plays the sound, the other puts the tint back.
void GuessBirdView::ShowErrorByBlinkingOff() {
    BlinkGuessOption(_answerPosition, false);
    AudioManager::getInstance()->PlayAlreadyFoundWord();
}

void GuessBirdView::ShowErrorByBlinkingOn() { BlinkGuessOption(_answerPosition, true); }

void GuessBirdView::hideOptionsArea() {
    if (_menu) _menu->setVisible(false);
    if (_frame) _frame->setVisible(false);
}

// Empty while the menu is hidden; otherwise all three buttons, including any with a blank label.
std::vector<engine::MenuItemSprite*> GuessBirdView::getShownOptions() const {
    if (!_menu || !_menu->isVisible()) return {};
    return _buttons;
}
