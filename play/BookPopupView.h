#pragma once
// The word book (popup 29): one page per word of the current puzzle's book, the word as title and its meaning in a
// scrolling list, with arrows to page back and forth. Each opening copies the book and shows the newest entry.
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

class BookPopupView : public BasePopupView {
public:
    BookPopupView();
    bool init() override;
    void LoadDataInUI() override;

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

private:
    void ShowEntry(int index);

    int currentIndex = 0;
    engine::Sprite* leftArrow = nullptr;
    engine::Sprite* rightArrow = nullptr;
    engine::ui::Text* wordTitle = nullptr;
    engine::ui::Text* meaningText = nullptr;
    engine::ui::ListView* meaningList = nullptr;
    std::string sharePicturePath;
    std::vector<_WordMeaning> entries;
    engine::Menu* navigation = nullptr;
};
