/*
 * Shows one word with its meaning at a time and pages through a list of such entries. ShowEntries
 * takes the list and picks the page, ShowEntry writes it, and fitMeaning then chooses the font
 * size and places the text list inside meaningArea, which initPage measured beforehand. The arrows
 * and the link share both work from currentIndex and entries. Sharing a picture runs as a chain:
 * lock the popup, capture the screen a moment later, share the file, unlock.
 */
#include "play/WordPagePopupView.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/CustomMenuItemSprite.h"
#include "core/FontManager.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Capture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "screens/LoginManager.h"
#include "services/NativeShareHelper.h"

namespace {
const engine::Color4B kWhite(255, 255, 255, 255);
// The link's one placeholder takes the meaning id of the page on show.
const char kShareLinkPath[] = "/plumevale/FB/Badges/fetchbadge.php?badge=bg_%d.jpg";
}  // namespace

bool WordPagePopupView::initPage() {
    _frameStyle = 1;
    if (!BasePopupView::init()) return false;
    const float W = _frameSize.width, H = _frameSize.height;
    const std::string font = FontManager::getGridFontName();

    // Navigation: left arrow, an invisible spacer, right arrow, near the bottom of the frame.
    leftArrow = engine::Sprite::createWithSpriteFrameName("Dict_Left_Arrow.png");
    rightArrow = engine::Sprite::createWithSpriteFrameName("Dict_Right_Arrow.png");
    if (!leftArrow || !rightArrow) return false;
    const float arrowHeight = leftArrow->getContentSize().height;
    // The transparent sprite keeps its size in the menu's layout, so it holds the arrows 0.6 of
    // the frame width apart.
    engine::Sprite* spacer = engine::Sprite::create();
    spacer->setTextureRect(engine::Rect(0, 0, W * 0.6f, arrowHeight));
    spacer->setOpacity(0);
    // The item shows the member sprite itself, so setLeftRightFrames hides an arrow through the
    // sprite and not through the item. The callbacks check the range on their own.
    auto* left = CustomMenuItemSprite::create(leftArrow, leftArrow, leftArrow,
                                              [this](engine::Ref* sender) { menuCallbackLeftNav(sender); }, true);
    auto* blank = engine::MenuItemSprite::create(spacer, spacer, [this](engine::Ref* sender) { menuCallbackBlank(sender); });
    auto* right = CustomMenuItemSprite::create(rightArrow, rightArrow, rightArrow,
                                               [this](engine::Ref* sender) { menuCallbackRightNav(sender); }, true);
    navigation = engine::Menu::create(left, blank, right);
    navigation->alignItemsHorizontally();
    navigation->setPosition(engine::Vec2(W * 0.5f, aboveBottomRim(arrowHeight * 0.8f, arrowHeight / 2)));
    _frame->addChild(navigation);

    // The sample text gives the label a real height, which the positions of the title and of the
    // list below are worked out from.
    wordTitle = engine::ui::Text::create("TestingTheWording", font, H * 0.07f);
    if (!wordTitle) return false;
    wordTitle->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    wordTitle->setTextColor(kWhite);
    wordTitle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float titleHeight = wordTitle->getContentSize().height;
    wordTitle->setPosition(engine::Vec2(W * 0.5f, belowTopRim(H - 0.8f * titleHeight, titleHeight / 2)));
    _frame->addChild(wordTitle);

    float lineHeight = 0;
    if (engine::Label* probe = engine::Label::createWithTTF("Test", font, H * 0.04f))
        lineHeight = probe->getContentSize().height;

    // The area height of 0 set below lets the text grow with its wrapped lines; fitMeaning depends
    // on that when it compares the text's height with the area.
    meaningText = engine::ui::Text::create("Meaning of the word", font, H * 0.04f);
    if (!meaningText) return false;
    // Narrower than its list, which centres it: the text keeps a margin from the frame's rim.
    meaningText->setTextAreaSize(engine::Size(W * 0.84f, 0));
    meaningText->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
    meaningText->setTextColor(kWhite);

    meaningList = engine::ui::ListView::create();
    if (!meaningList) return false;
    meaningList->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    // Seventeen lines, or fewer where the arrows, kept off the frame's rim, would stand on its last ones.
    const float listTop = H - 0.8f * titleHeight - 0.8f * titleHeight;
    // The menu's position is its centre, so half an arrow more gives the arrows' upper edge.
    const float arrowsTop = navigation->getPositionY() + arrowHeight / 2;
    // With H = 1000, a title 80 high, lines of 45 and arrowsTop = 120, listTop is 872. Seventeen
    // lines need 765 but only 752 are free, so the area runs from 120 to 872.
    meaningArea = engine::Rect(W * 0.05f, listTop - std::min(17 * lineHeight, listTop - arrowsTop), W * 0.9f,
                               std::min(17 * lineHeight, listTop - arrowsTop));
    meaningList->setContentSize(meaningArea.size);
    meaningList->pushBackCustomItem(meaningText);
    // Anchored at its top left corner: the y set here and in fitMeaning is the list's upper edge.
    meaningList->setAnchorPoint(engine::Vec2(0, 1));
    meaningList->setPosition(engine::Vec2(meaningArea.getMinX(), meaningArea.getMaxY()));
    _frame->addChild(meaningList);

    setVisible(false);
    return true;
}

void WordPagePopupView::ShowEntries(const std::vector<_WordMeaning>& list) {
    entries = list;
    if (!entries.empty()) {
        // Three entries open at index 2, with the left arrow shown and the right one hidden.
        currentIndex = static_cast<int>(entries.size()) - 1;
        ShowEntry(currentIndex);
    } else {
        currentIndex = 0;
        if (wordTitle) wordTitle->setString("");
        if (meaningText) meaningText->setString("");
        fitMeaning();
        if (meaningList) meaningList->forceDoLayout();
    }
    // Also for an empty page: arrows left over from an earlier, longer list must not stay shown.
    setLeftRightFrames();
}

// Writes the page without touching currentIndex or the arrows; the callers keep those in step.
void WordPagePopupView::ShowEntry(int index) {
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    if (wordTitle) wordTitle->setString(entries[index].word);
    if (meaningText) meaningText->setString(entries[index].meaning);
    // The fit needs the new text in place, and the layout needs the fitted size. The jump comes
    // last, so a page does not open at the scroll offset of the one before.
    fitMeaning();
    if (meaningList) {
        meaningList->forceDoLayout();
        meaningList->jumpToTop();
    }
}

void WordPagePopupView::fitMeaning() {
    if (!meaningText || !meaningList) return;
    // A short meaning would leave the plate nearly empty: it is written larger, up to a little under the word's
    // size, and its list shrinks to its lines and stands in the middle of the area. A long one keeps the small
    // size and scrolls in the whole area.
    const float H = _frameSize.height, smallest = H * 0.04f, step = H * 0.0025f;
    // For H = 1000 the size starts at 60 and drops by 2.5 at a time, to 40 at the least, until the
    // text fits.
    float size = H * 0.06f;
    meaningText->setFontSize(size);
    // The 0.01 absorbs float rounding, which could otherwise skip the last step down to the
    // smallest size.
    while (size - step >= smallest - 0.01f && meaningText->getContentSize().height > meaningArea.size.height) {
        size -= step;
        meaningText->setFontSize(size);
    }
    if (meaningText->getContentSize().height > meaningArea.size.height) meaningText->setFontSize(smallest);
    const float height = std::min(meaningText->getContentSize().height, meaningArea.size.height);
    meaningList->setContentSize(engine::Size(meaningArea.size.width, std::max(height, 1.0f)));
    // An area from 120 to 872 has its middle at 496; a text 200 high gets its upper edge at 596
    // and ends at 396.
    meaningList->setPosition(engine::Vec2(meaningArea.getMinX(), meaningArea.getMidY() + height / 2));
}

void WordPagePopupView::menuCallbackLeftNav(engine::Ref*) {
    if (entries.empty() || currentIndex <= 0) return;
    ShowEntry(--currentIndex);
    setLeftRightFrames();
}

void WordPagePopupView::menuCallbackRightNav(engine::Ref*) {
    // The cast to int comes before the subtraction: an empty list gives -1 and returns, where an
    // unsigned size would wrap round.
    if (currentIndex >= static_cast<int>(entries.size()) - 1) return;
    ShowEntry(++currentIndex);
    setLeftRightFrames();
}

void WordPagePopupView::setLeftRightFrames() {
    if (!leftArrow || !rightArrow) return;
    const int n = static_cast<int>(entries.size());
    if (n <= 1) {
        leftArrow->setVisible(false);
        rightArrow->setVisible(false);
        return;
    }
    // Of three entries, index 0 shows the right arrow, index 1 both and index 2 the left one.
    leftArrow->setVisible(currentIndex > 0);
    rightArrow->setVisible(currentIndex < n - 1);
}

void WordPagePopupView::menuCallFBShare(engine::Ref*) {
    AudioManager::getInstance()->PlayClick1();
    // Without a Facebook login the connect popup opens and the share ends there; it is not taken
    // up again afterwards.
    if (GlobalSettingManager::getInstance()->GetLoginType() != LOGIN_FACEBOOK) {
        ViewManager::GetInstance()->showPopupView(POPUP_FB_CONNECT);
        return;
    }
    if (currentIndex < 0 || currentIndex >= static_cast<int>(entries.size())) return;
    std::string path = kShareLinkPath;
    // A meaning id of 42 ends the path in bg_42.jpg. The placeholder must stay in the constant, as
    // replace throws when find does not meet it.
    path.replace(path.find("%d"), 2, std::to_string(entries[currentIndex].meaningId));
    LoginManager::GetInstance()->ShareLink(std::string(LEXAVINE_WEB_HOST) + path);
}

void WordPagePopupView::menuCallbackNativeShare(engine::Ref*) {
    AudioManager::getInstance()->PlayClick1();
    // The lock and the muting last until afterScreenShotCaptured, so each way out of
    // onTakeSnapShot has to end there.
    setCanClosePopup(false);
    if (muteToasts) GlobalSettingManager::getInstance()->EnableToastMessage(false);
    scheduleOnce(engine::schedule_selector(&WordPagePopupView::onTakeSnapShot), 0.1f);
}

void WordPagePopupView::onTakeSnapShot(float) {
    sharePicturePath.clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath();
    // Takes the first name that is free or whose old file can be deleted. If WordMeaning0.png
    // exists and cannot be removed, WordMeaning1.png is tried, up to number 99.
    for (int i = 0; i < 100 && sharePicturePath.empty(); ++i) {
        const std::string candidate = folder + "WordMeaning" + std::to_string(i) + ".png";
        if (!files->isFileExist(candidate) || files->removeFile(candidate)) sharePicturePath = candidate;
    }
    if (sharePicturePath.empty()) {
        // No file to capture into: nothing will call back, so the popup must not stay locked.
        afterScreenShotCaptured(false, "");
        return;
    }
    engine::utils::captureScreen(
        [this](bool ok, const std::string& path) { afterScreenShotCaptured(ok, path); }, sharePicturePath);
}

void WordPagePopupView::afterScreenShotCaptured(bool ok, std::string path) {
    if (ok && !path.empty()) NativeShareHelper::getInstance()->ShareWordMeaning(path);
    // Runs after a failed capture too, since the lock was set before the outcome was known.
    setCanClosePopup(true);
    if (muteToasts) GlobalSettingManager::getInstance()->EnableToastMessage(true);
}
