// The word book: the bucket the letter circle fills, and the book popup that pages through it (opening on the
// newest entry, the arrows, a long meaning scrolling in its list, the layout in every layout class, and the
// share-as-picture path that locks closing while the capture is pending).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "play/BookPopupView.h"
#include "play/WordMeaningBucket.h"
#include "tests/core/LayoutCheck.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// The local entry may go out of scope at once, because the bucket keeps its own copy, as the first
// test below makes sure.
void addEntry(int id, const std::string& word, const std::string& meaning) {
    _WordMeaning entry(id, word, meaning);
    WordMeaningBucket::getInstance()->Add(entry);
}

TEST(WordMeaningBucketTest, KeepsCopiesInTheOrderAddedUntilCleared) {
    // The bucket is shared by the whole process, so entries left by an earlier test would
    // otherwise break the check for an empty list.
    WordMeaningBucket::destroyInstance();
    WordMeaningBucket* book = WordMeaningBucket::getInstance();
    EXPECT_EQ(book, WordMeaningBucket::getInstance());
    EXPECT_TRUE(book->getList().empty());
    _WordMeaning cat(7, "CAT", "a small feline");
    book->Add(cat);
    // Changing the caller's entry after Add shows whether the bucket copied it: had it kept a
    // reference, the first word would now read "changed".
    cat.word = "changed";
    addEntry(0, "TAC", "");
    ASSERT_EQ(book->getList().size(), 2u);
    EXPECT_EQ(book->getList()[0], _WordMeaning(7, "CAT", "a small feline"));
    EXPECT_EQ(book->getList()[1], _WordMeaning(0, "TAC", ""));
    book->clear();
    EXPECT_TRUE(book->getList().empty());
    // Leaves no entries for the next test. The pointer held in book must not be used after this.
    WordMeaningBucket::destroyInstance();
}

// Tests the popup without a puzzle: entries go straight into the bucket, then open() shows them.
// That order matters, because the popup takes its entries when it opens and does not see later
// ones until the next opening.
class WordBook : public uikittest::LoadedGameTest {
protected:
    explicit WordBook(engine::Size frame = engine::Size(1536, 2048)) : LoadedGameTest(frame) {}
    void SetUp() override {
        LoadedGameTest::SetUp();
        WordMeaningBucket::destroyInstance();
        // One popup object serves every opening within a test, so the pointer can be kept, and
        // whatever an earlier opening left in it has to be replaced by the next.
        popup = static_cast<BookPopupView*>(ViewManager::GetInstance()->GetView(POPUP_BOOK));
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->isVisible());
    }
    void TearDown() override {
        // The game goes first and the bucket after it, so nothing in the game outlives the entries
        // it may still read.
        LoadedGameTest::TearDown();
        WordMeaningBucket::destroyInstance();
    }
    void open() {
        ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_BOOK));
        driver().advance(0.3);
    }
    std::string title() const { return popup->getWordTitle()->getString(); }
    std::string meaning() const { return popup->getMeaningText()->getString(); }
    bool left() const { return popup->getLeftArrow()->isVisible(); }
    bool right() const { return popup->getRightArrow()->isVisible(); }
    // The arrows are menu items; a tap runs their callback after the bounce.
    void tapArrow(engine::Sprite* arrow) {
        // The getter returns the arrow's picture; its parent is the menu item that takes the tap.
        ASSERT_TRUE(driver().tapNode(arrow->getParent()));
        driver().advance(0.3);
    }

    BookPopupView* popup = nullptr;
};

TEST_F(WordBook, AnEmptyBookShowsEmptyTextsAndNoArrows) {
    // The first opening fills the texts and shows the left arrow, so the empty opening has to
    // reset them; on a popup never used before, the same checks could pass by default.
    addEntry(1, "ONE", "first");
    addEntry(2, "TWO", "second");
    open();
    EXPECT_TRUE(left());
    ViewManager::GetInstance()->closePopupView(POPUP_BOOK);
    WordMeaningBucket::getInstance()->clear();
    open();
    EXPECT_EQ(title(), "");
    EXPECT_EQ(meaning(), "");
    // The index rests at 0 even with no entries, so it may not be used on the list without
    // checking that the list is not empty.
    EXPECT_EQ(popup->getCurrentIndex(), 0);
    EXPECT_TRUE(popup->getEntries().empty());
    EXPECT_FALSE(left());
    EXPECT_FALSE(right());
}

TEST_F(WordBook, OneEntryShowsWithBothArrowsHiddenAndAWordWithoutMeaningShowsItsWordAlone) {
    // A single entry is first and last at once, index 0 of one, so neither arrow has anywhere to
    // lead.
    addEntry(0, "TAC", "");
    open();
    EXPECT_EQ(title(), "TAC");
    EXPECT_EQ(meaning(), "");
    EXPECT_FALSE(left());
    EXPECT_FALSE(right());
}

TEST_F(WordBook, OpensOnTheNewestEntryAndPagesBackAndForth) {
    addEntry(1, "CAT", "a small feline");
    addEntry(2, "ACT", "a thing done");
    addEntry(3, "TAC", "");
    open();
    EXPECT_EQ(title(), "TAC");
    // The newest of three entries has index 3 - 1 = 2. The left arrow then leads to 1 and to 0,
    // and each arrow is hidden at its own end.
    EXPECT_EQ(popup->getCurrentIndex(), 2);
    EXPECT_TRUE(left());
    EXPECT_FALSE(right());
    tapArrow(popup->getLeftArrow());
    EXPECT_EQ(title(), "ACT");
    EXPECT_EQ(meaning(), "a thing done");
    EXPECT_TRUE(left());
    EXPECT_TRUE(right());
    tapArrow(popup->getLeftArrow());
    EXPECT_EQ(title(), "CAT");
    EXPECT_FALSE(left());
    EXPECT_TRUE(right());
    // The arrow is hidden here, so the callback is called directly. The index stops at the end
    // instead of wrapping round to the last entry.
    popup->menuCallbackLeftNav(nullptr);  // at the first entry nothing moves
    EXPECT_EQ(popup->getCurrentIndex(), 0);
    tapArrow(popup->getRightArrow());
    tapArrow(popup->getRightArrow());
    EXPECT_EQ(title(), "TAC");
    EXPECT_FALSE(right());
    // The same at the other end: the index stays at 2 and does not run past the three entries.
    popup->menuCallbackRightNav(nullptr);
    EXPECT_EQ(popup->getCurrentIndex(), 2);

    // An open book does not follow the bucket; the next opening does.
    addEntry(4, "AT", "in the place of");
    // The bucket now holds four entries, but the open book still pages through the three it took
    // when it opened.
    EXPECT_EQ(popup->getEntries().size(), 3u);
    ViewManager::GetInstance()->closePopupView(POPUP_BOOK);
    open();
    EXPECT_EQ(title(), "AT");
    EXPECT_EQ(popup->getEntries().size(), 4u);
}

TEST_F(WordBook, ALongMeaningScrollsInsideItsListWhileTitleAndArrowsStay) {
    addEntry(1, "SHORT", "brief");
    std::string longText;
    // Explicit line breaks give sixty lines at whatever width the text is wrapped to, so the
    // meaning is too tall for its list.
    for (int n = 0; n < 60; ++n) longText += "a line of a very long meaning number " + std::to_string(n) + "\n";
    addEntry(2, "LONG", longText);
    open();
    engine::ui::ListView* list = popup->getMeaningList();
    // Taken before paging, to show later that a change in the meaning's length moves neither the
    // title nor the arrows.
    const engine::Vec2 titleAt = popup->getWordTitle()->getPosition();
    const engine::Vec2 menuAt = popup->getNavigationMenu()->getPosition();
    EXPECT_GT(list->getInnerContainerSize().height, list->getContentSize().height);
    EXPECT_GT(popup->getMeaningText()->getContentSize().height, list->getContentSize().height);
    // The list starts at the top of the text.
    const engine::Rect listBox = layoutcheck::worldBox(list);
    const engine::Rect textBox = layoutcheck::worldBox(popup->getMeaningText());
    EXPECT_NEAR(textBox.getMaxY(), listBox.getMaxY(), 1.0f);
    tapArrow(popup->getLeftArrow());
    EXPECT_EQ(title(), "SHORT");
    // Paging to a short meaning has to shrink the scrolled area back to the visible height;
    // otherwise the list would still scroll over the room the long text needed.
    EXPECT_EQ(list->getInnerContainerSize().height, list->getContentSize().height);
    EXPECT_EQ(popup->getWordTitle()->getPosition(), titleAt);
    EXPECT_EQ(popup->getNavigationMenu()->getPosition(), menuAt);
}

TEST_F(WordBook, TheNativeShareLocksClosingAndToastsUntilTheCaptureIsDone) {
    addEntry(1, "CAT", "a small feline");
    open();
    popup->menuCallbackNativeShare(nullptr);
    // Closing is locked as soon as the share is asked for, before any picture is taken, so the
    // book cannot vanish from the capture.
    EXPECT_FALSE(popup->getCanClosePopup());
    driver().advance(0.05);
    // The capture is put off, so there is no path yet after 0.05 seconds.
    EXPECT_TRUE(popup->getSharePicturePath().empty());
    // The path was empty a moment ago, so at least one step is needed, and ten are the limit.
    ASSERT_GE(stepUntil([&] { return !popup->getSharePicturePath().empty(); }, 10), 1);
    EXPECT_EQ(popup->getSharePicturePath(), writableDir() + "WordMeaning0.png");
    // Having a path does not mean the picture is done: the lock holds until the capture reports
    // back, for which three more frames are allowed.
    EXPECT_FALSE(popup->getCanClosePopup());
    driver().stepFrames(3);
    EXPECT_TRUE(popup->getCanClosePopup());
    EXPECT_TRUE(std::filesystem::exists(writableDir() + "WordMeaning0.png"));
    // A failed capture unlocks all the same.
    popup->setCanClosePopup(false);
    // The callback is called by hand with a failure and no path, after the lock was set again. If
    // only success unlocked, a failed capture would leave a book that could not be closed.
    popup->afterScreenShotCaptured(false, "");
    EXPECT_TRUE(popup->getCanClosePopup());
}

TEST_F(WordBook, TheFacebookShareOffersTheConnectPopupToAGuest) {
    addEntry(1, "CAT", "a small feline");
    open();
    // The login type picks the route: a guest has no account to share with, so the connect offer
    // is asked for instead.
    GlobalSettingManager::getInstance()->SetLoginType(LOGIN_GUEST);
    popup->menuCallFBShare(nullptr);
    // The connect offer is not part of the game yet, so nothing else opens; the book stays as it was.
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), popup);
    EXPECT_EQ(title(), "CAT");
}

class WordBookLayout : public WordBook, public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    WordBookLayout() : WordBook(GetParam().frame) {}
};

TEST_P(WordBookLayout, TitleMeaningListArrowsAndCloseButtonInsideTheFrameApart) {
    addEntry(1, "CATERPILLAR", "the larva of a butterfly or moth");
    addEntry(2, "BUTTERFLIES", "insects with large, often brightly coloured wings");
    addEntry(3, "ABRACADABRA", "a word said by conjurors when performing a magic trick");
    open();
    // The book opens on the last of three entries, where the right arrow is hidden. One step back
    // reaches the middle one, the only place where both arrows show and can be measured together.
    tapArrow(popup->getLeftArrow());
    ASSERT_TRUE(left());
    ASSERT_TRUE(right());
    layoutcheck::expectLaidOut({{"title", popup->getWordTitle()},
                                {"meaning list", popup->getMeaningList()},
                                {"left arrow", popup->getLeftArrow()},
                                {"right arrow", popup->getRightArrow()},
                                {"close", popup->getCloseButton()}},
                               popup->getFrame());
    // The meaning's drawn lines lie inside its list.
    EXPECT_TRUE(layoutcheck::inside(layoutcheck::drawnText(popup->getMeaningText()),
                                    layoutcheck::worldBox(popup->getMeaningList())));
}

// Each layout class runs the test with a fresh game at its own frame size, and its name in the
// test name tells which one failed.
INSTANTIATE_TEST_SUITE_P(LayoutClasses, WordBookLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
