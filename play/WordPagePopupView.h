#pragma once
// The page that the word book and the word meaning card share: a dictionary frame with the word as title, its
// meaning in a scrolling list that wraps long texts, arrows to page through the entries, and the share paths of
// the page on show (no button of the game is bound to those).
#include <string>
#include <vector>

#include "core/BasePopupView.h"
#include "play/WordMeaningBucket.h"

namespace engine {
class Menu;
class Sprite;
namespace ui {
class ListView;
class Text;
}  // namespace ui
}  // namespace engine

class WordPagePopupView : public BasePopupView {
public:
    void menuCallbackLeftNav(engine::Ref* sender);
    void menuCallbackRightNav(engine::Ref* sender);
    void setLeftRightFrames();

    // Sharing the page on show; no button of the game is bound to these.
    void menuCallFBShare(engine::Ref* sender);
    void menuCallbackNativeShare(engine::Ref* sender);
    void onTakeSnapShot(float);
    void afterScreenShotCaptured(bool ok, std::string path);

    int getCurrentIndex() const { return currentIndex; }
    const std::vector<_WordMeaning>& getEntries() const { return entries; }
    engine::Sprite* getLeftArrow() const { return leftArrow; }
    engine::Sprite* getRightArrow() const { return rightArrow; }
    engine::Menu* getNavigationMenu() const { return navigation; }
    engine::ui::Text* getWordTitle() const { return wordTitle; }
    engine::ui::Text* getMeaningText() const { return meaningText; }
    engine::ui::ListView* getMeaningList() const { return meaningList; }
    const std::string& getSharePicturePath() const { return sharePicturePath; }

protected:
    // The card shares without touching the toasts; the book mutes them while its picture is taken.
    explicit WordPagePopupView(bool muteToastsWhileSharing) : muteToasts(muteToastsWhileSharing) {}

    // The dictionary frame and the page on it; false when the frame or a widget cannot be made.
    bool initPage();
    // Takes the entries and shows the last one (an empty page for none), with the arrows that fit.
    void ShowEntries(const std::vector<_WordMeaning>& list);

private:
    void ShowEntry(int index);
    // Sizes the meaning to the area it is written in: larger when short, its list fitted to its lines.
    void fitMeaning();

    int currentIndex = 0;
    engine::Sprite* leftArrow = nullptr;
    engine::Sprite* rightArrow = nullptr;
    engine::ui::Text* wordTitle = nullptr;
    engine::ui::Text* meaningText = nullptr;
    engine::ui::ListView* meaningList = nullptr;
    engine::Rect meaningArea;  // in the frame: the most the meaning list may take
    std::string sharePicturePath;
    std::vector<_WordMeaning> entries;
    engine::Menu* navigation = nullptr;
    bool muteToasts = true;
};
