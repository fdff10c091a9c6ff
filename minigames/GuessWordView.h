#pragma once
// "Guess The Word" (view 22): the right spelling of a word of 5, 6 or 7 letters among copies with one pair of
// neighbouring letters swapped (3, 4 or 5 options); the first and last letters never move.
#include "minigames/MiniGameView.h"

class GuessWordView : public MiniGameView {
public:
    bool init() override { return MiniGameView::init(); }

    bool CreateMenuForWord5() { return createMenu(0, 3); }
    bool CreateMenuForWord6() { return createMenu(1, 4); }
    bool CreateMenuForWord7() { return createMenu(2, 5); }
    void GetNextWordAndSetupPlay() override;
    void SetWordsToGuessForWord5() { setWords(0); }
    void SetWordsToGuessForWord6() { setWords(1); }
    void SetWordsToGuessForWord7() { setWords(2); }
    void GetWordsToAddForWord5(std::vector<std::string>& options) { addWords(options); }
    void GetWordsToAddForWord6(std::vector<std::string>& options) { addWords(options); }
    void GetWordsToAddForWord7(std::vector<std::string>& options) { addWords(options); }
    // Tints the button at the position in the current length's menu; any other position or length: nothing.
    void BlinkGuessOption(int position, bool white);
    void ShowErrorByBlinkingOff() override;
    void ShowErrorByBlinkingOn() override;

    // The answer followed by its swapped copies, in the order of the swaps (before shuffling).
    static std::vector<std::string> MisspellingsOf(const std::string& word);

    int getWordLength() const { return _wordLength; }
    engine::Menu* getOptionsMenu(int length) const;
    engine::Label* getHintLine() const { return _hint; }
    std::vector<engine::MenuItemSprite*> getShownOptions() const override;

protected:
    const char* titleText() const override { return "Guess The Word"; }
    float answerLabelSize(float backHeight) const override { return backHeight; }
    bool buildGameArea() override;
    void reInitQuestionSource() override;
    void hideOptionsArea() override;

private:
    bool createMenu(int slot, int count);
    void setWords(int slot);
    void addWords(std::vector<std::string>& options);

    int _wordLength = 0;
    engine::Label* _hint = nullptr;
    engine::Menu* _menus[3] = {nullptr, nullptr, nullptr};
    std::vector<engine::MenuItemSprite*> _buttons[3];
    std::vector<engine::Label*> _labels[3];
};
