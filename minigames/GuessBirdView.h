#pragma once
// "Guess The Bird" (view 23): a place picture in a frame and three names; the right one is the picture's own.
#include "data/DBRecords.h"
#include "minigames/MiniGameView.h"

class GuessBirdView : public MiniGameView {
public:
    bool init() override { return MiniGameView::init(); }

    bool CreateMenuForWord5();
    void GetNextWordAndSetupPlay() override;
    // Orders the options and writes them on the three buttons.
    void SetWordsToGuessForWord5(const std::vector<std::string>& options);
    void GetWordsToAddForWord5(std::vector<std::string>& options);
    void ShowErrorByBlinkingOff() override;
    void ShowErrorByBlinkingOn() override;
    // Tints the button at the position white (true) or green (false); nothing calls it.
    void BlinkGuessOption(int position, bool white);

    const _GuessBird& getCurrentEntry() const { return _entry; }
    engine::Sprite* getPictureFrame() const { return _frame; }
    engine::Menu* getOptionsMenu() const { return _menu; }
    std::vector<engine::MenuItemSprite*> getShownOptions() const override;

protected:
    const char* titleText() const override { return "Guess The Bird"; }
    float answerLabelSize(float backHeight) const override { return 0.6f * backHeight; }
    bool buildGameArea() override;
    void reInitQuestionSource() override;
    void hideOptionsArea() override;

private:
    _GuessBird _entry;
    engine::Sprite* _frame = nullptr;
    engine::Menu* _menu = nullptr;
    std::vector<engine::MenuItemSprite*> _buttons;
    std::vector<engine::Label*> _labels;
};
