#pragma once
// The word meaning card (popup 30): one word and its meaning from the dictionary, on the word book's page. It
// opens for a word-of-the-day reminder (by the word's id) and for a bonus word tapped in the bonus words popup
// (by the word), and only when the dictionary has the word.
#include <string>

#include "play/WordPagePopupView.h"

class EventCheckNotifyLaunch;
class EventShowBookForBonusWord;
class EventShowNotifyWord;

class NotifyBookPopupView : public WordPagePopupView {
public:
    NotifyBookPopupView();
    ~NotifyBookPopupView() override;
    bool init() override;
    void LoadDataInUI() override;

    void OnShowNotifyWord(EventShowNotifyWord* event);
    void OnCheckNotifyWordLaunch(EventCheckNotifyLaunch* event);
    void OnShowBookForBonusWord(EventShowBookForBonusWord* event);
    // Shows the word of the reminder the app was launched from; scheduled only by EventCheckNotifyLaunch.
    void CheckNotifyLaunchAndDisplayWord(float);

    const std::string& getWord() const { return word; }
    const std::string& getMeaning() const { return meaning; }

private:
    // Looks the id up; on success the word and meaning become the found ones.
    bool LookUpId(const std::string& id);

    std::string word;
    std::string meaning;
};
