// The bonus words popup and the word meaning card over the game screen: the book filled by words found in a
// fixture puzzle, the bonus list in byte order opened from the vault, a tapped bonus word opening its card, the
// card from a reminder's word id and from the launch check, long meanings wrapping inside the card, and the
// layout of both popups in every layout class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "play/BonusWordsPopupView.h"
#include "play/BookPopupView.h"
#include "play/NotifyBookPopupView.h"
#include "tests/core/LayoutCheck.h"
#include "tests/play/GameScreenSupport.h"

namespace {

using Words = std::vector<std::string>;

// Plays a fixture puzzle on the game screen and checks what the bonus list and the word card then
// show. Words reach the popups by swipes, by a map put into the settings, or by an event carrying
// a word id; the tests read the result back through the popups' getters. The fixture listens for
// the tapped-word event itself, so a test can tell a tap that was reported from a tap that also
// opened a card. After opening or tapping, the clock has to be advanced before the outcome is
// looked at.
class WordBookPopups : public screentest::GameScreenTest {
protected:
    explicit WordBookPopups(engine::Size frame = engine::Size(1080, 1920)) : GameScreenTest(frame) {}
    void SetUp() override {
        GameScreenTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code would go on to look up views on a screen that was never built.
        if (HasFatalFailure()) return;
        // Registered ahead of the assertions below: when one of them fails, the test body is
        // skipped but TearDown still runs, and its unregistering then has a match.
        EventManager::RegisterForEvent(this, &WordBookPopups::OnBonusWordTapped);
        ASSERT_NE(bonus(), nullptr);
        ASSERT_NE(card(), nullptr);
    }
    void TearDown() override {
        // The registration refers to this fixture object, so it has to end before the object does;
        // it goes first, while the base's game is still up.
        EventManager::UnRegisterForEvent(this, &WordBookPopups::OnBonusWordTapped);
        GameScreenTest::TearDown();
    }
    void OnBonusWordTapped(EventShowBookForBonusWord* event) { tapped.push_back(event->word); }

    // The view is looked up at each call and cast without a check, which holds as long as this
    // class is the one registered under the type.
    BonusWordsPopupView* bonus() const {
        return static_cast<BonusWordsPopupView*>(ViewManager::GetInstance()->GetView(POPUP_BONUS_WORDS));
    }
    NotifyBookPopupView* card() const {
        return static_cast<NotifyBookPopupView*>(ViewManager::GetInstance()->GetView(POPUP_NOTIFY_BOOK));
    }
    BookPopupView* book() const { return static_cast<BookPopupView*>(ViewManager::GetInstance()->GetView(POPUP_BOOK)); }
    BaseView* popup() const { return ViewManager::GetInstance()->GetCurrentPopup(); }

    // Looks up the sublevel because enterLevel wants both ids. The assertions leave only this
    // helper, so a failure here marks the test as failed but the caller's next lines still run.
    void enterChildlevel(int childlevel) {
        int sublevel = 1;
        ASSERT_TRUE(LocalDBManager::getInstance()->getSublevelFromChildlevel(childlevel, sublevel));
        enterLevel(sublevel, childlevel);
        ASSERT_EQ(current(), VIEW_GAME);
    }
    // The words shown by the bonus list's rows, top to bottom.
    Words rows() const {
        Words out;
        for (engine::ui::Widget* row : bonus()->getWordList()->getItems())
            out.push_back(static_cast<engine::ui::Text*>(row->getChildByName(BonusWordsPopupView::kRowTextName))->getString());
        return out;
    }
    // Finds the row by its exact, case-sensitive text and gives null when no row shows the word.
    // The widget belongs to the list, so look it up again after each reopening.
    engine::ui::Widget* row(const std::string& word) const {
        for (engine::ui::Widget* item : bonus()->getWordList()->getItems())
            if (static_cast<engine::ui::Text*>(item->getChildByName(BonusWordsPopupView::kRowTextName))->getString() == word)
                return item;
        return nullptr;
    }
    // Skips the swiping, so words the puzzle could not yield can be listed too. The map has to be
    // in the settings before the popup is shown, and being a std::map it hands over its keys in
    // byte order whatever order the test added them in.
    void openBonusList(const std::map<std::string, bool>& words) {
        GlobalSettingManager::getInstance()->SetCurrGameBonusWordsData(words);
        ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_BONUS_WORDS));
        driver().advance(0.3);
    }
    // A WordMeaning row of the fixture: its id, word and meaning.
    _WordMeaning dictionaryEntry(int childlevel, std::size_t wordIndex) {
        // The ids are keyed by meaning, not by word, so the way goes from index to word, word to
        // meaning, and meaning to id. Each at() throws when its key or index is absent, so a gap
        // in the fixture ends the test instead of yielding an empty entry.
        _GameData puzzle;
        EXPECT_TRUE(LocalDBManager::getInstance()->getGameData(childlevel, puzzle));
        const std::string& word = puzzle.words.at(wordIndex);
        const std::string& meaning = puzzle.wordMeanings.at(word);
        return _WordMeaning(puzzle.meaningIds.at(meaning), word, meaning);
    }
    void showNotifyWord(int id) {
        EventShowNotifyWord event(std::to_string(id));
        EventManager::FireEvent(event);
        driver().advance(0.3);
    }
    std::string cardTitle() const { return card()->getWordTitle()->getString(); }
    std::string cardMeaning() const { return card()->getMeaningText()->getString(); }

    // Grows with each tap over the whole test; it starts empty because every test gets its own
    // fixture object.
    Words tapped;
};

TEST_F(WordBookPopups, WordsFoundFillTheBookInOrderWithTheirMeaningIdsAndAWordWithoutARowShowsAlone) {
    // The row goes before the puzzle is entered, so ROD has no meaning by the time the game first
    // looks for one.
    execOnStore("DELETE FROM WordMeaning WHERE Word='ROD'");
    enterChildlevel(14);  // ORE, RED, ROD, RODE
    // The expected meanings and ids come from the puzzle's own data, so the test does not depend
    // on the fixture's wording.
    _GameData puzzle = model()->getGameData();
    ASSERT_TRUE(swipeWord("RED"));
    ASSERT_TRUE(swipeWord("ROD"));
    driver().advance(1.0);
    const std::vector<_WordMeaning>& entries = WordMeaningBucket::getInstance()->getList();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].word, "RED");
    EXPECT_EQ(entries[0].meaning, puzzle.wordMeanings.at("RED"));
    EXPECT_EQ(entries[0].meaningId, puzzle.meaningIds.at(puzzle.wordMeanings.at("RED")));
    EXPECT_NE(entries[0].meaningId, 0);
    // A word without a row is still entered, with id 0 and an empty meaning; that is why RED's id
    // is checked above to be other than 0.
    EXPECT_EQ(entries[1], _WordMeaning(0, "ROD", ""));

    // The book opens on the newest of its two entries, index 1, ROD; one step left reaches index
    // 0, RED.
    ASSERT_TRUE(tapButton(GameView::kTagBook));
    ASSERT_EQ(popup(), book());
    EXPECT_EQ(book()->getWordTitle()->getString(), "ROD");
    EXPECT_EQ(book()->getMeaningText()->getString(), "");
    book()->menuCallbackLeftNav(nullptr);
    EXPECT_EQ(book()->getWordTitle()->getString(), "RED");
    EXPECT_EQ(book()->getMeaningText()->getString(), puzzle.wordMeanings.at("RED"));
}

TEST_F(WordBookPopups, TheVaultListsTheBonusWordsInByteOrderAndATappedWordOpensItsCard) {
    enterChildlevel(16);  // EAT, EAST, SEAT, TEAS; bonus ATE, SET, TEA, ...
    game()->menuCallbackBonusVault(nullptr);
    EXPECT_EQ(popup(), nullptr);  // nothing to list yet
    // TEA is swiped before SET on purpose: S sorts before T, so a list kept in the order found
    // would show them the other way round.
    ASSERT_TRUE(swipeWord("TEA"));
    ASSERT_TRUE(swipeWord("SET"));
    driver().advance(1.5);  // both have landed in the vault
    game()->menuCallbackBonusVault(nullptr);
    driver().advance(0.3);
    ASSERT_EQ(popup(), bonus());
    EXPECT_EQ(rows(), (Words{"SET", "TEA"}));
    // Tags number the rows from 0 in the order shown, not in the order the words were found.
    EXPECT_EQ(row("SET")->getTag(), 0);
    EXPECT_EQ(row("TEA")->getTag(), 1);
    EXPECT_EQ(bonus()->getTitle()->getString(), "Bonus Words");
    EXPECT_EQ(bonus()->getExplanation()->getString(), "Words found that are not in the puzzle");

    std::string meaning;
    // The expected meaning is read from the store by the word itself, since a bonus word is not
    // among the puzzle's own words.
    ASSERT_TRUE(LocalDBManager::getInstance()->getWordMeaningFromWord("TEA", meaning));
    ASSERT_TRUE(driver().tapNode(row("TEA")));
    driver().advance(0.3);
    EXPECT_EQ(tapped, (Words{"TEA"}));
    ASSERT_EQ(popup(), card());
    EXPECT_TRUE(bonus()->isVisible());  // the card opens over the list
    EXPECT_EQ(cardTitle(), "TEA");
    EXPECT_EQ(cardMeaning(), meaning);
    EXPECT_FALSE(card()->getLeftArrow()->isVisible());
    EXPECT_FALSE(card()->getRightArrow()->isVisible());

    // The next opening follows the puzzle: a third word joins the list in its place.
    ViewManager::GetInstance()->closePopupView(POPUP_NOTIFY_BOOK);
    // The list has to be closed as well as the card that lay over it, so that the vault opens it
    // afresh instead of finding it still up.
    ViewManager::GetInstance()->closePopupView(POPUP_BONUS_WORDS);
    ASSERT_TRUE(swipeWord("ATE"));
    driver().advance(1.5);
    game()->menuCallbackBonusVault(nullptr);
    // ATE was found last but sorts first, so the new word is inserted by order and not appended.
    EXPECT_EQ(rows(), (Words{"ATE", "SET", "TEA"}));
}

TEST_F(WordBookPopups, AWordWithoutADictionaryRowIsReportedButOpensNoCardAndManyWordsScroll) {
    enterChildlevel(16);
    std::map<std::string, bool> words;
    for (const char* word : {"ATE", "EATS", "SATE", "SET", "TEA", "ZQXJ", "ETA", "TAE"}) words[word] = true;
    openBonusList(words);
    ASSERT_EQ(rows().size(), 8u);
    engine::ui::ListView* list = bonus()->getWordList();
    // Content taller than the visible part is what makes the list scroll; with rows that all
    // fitted, the jump below would prove nothing.
    EXPECT_GT(list->getInnerContainerSize().height, list->getContentSize().height);
    // ZQXJ sorts last of the eight, so its row has to be scrolled into view before it can be
    // tapped.
    list->jumpToBottom();
    ASSERT_TRUE(driver().tapNode(row("ZQXJ")));
    driver().advance(0.3);
    EXPECT_EQ(tapped, (Words{"ZQXJ"}));
    // The tap is reported either way; only the dictionary lookup decides about the card, and when
    // it finds nothing the list stays the top popup.
    EXPECT_EQ(popup(), bonus());
    EXPECT_FALSE(card()->isVisible());
}

TEST_F(WordBookPopups, AReminderWordOpensTheCardAndASecondReplacesItWhileAnUnknownIdOpensNothing) {
    enterChildlevel(16);
    const _WordMeaning first = dictionaryEntry(14, 0), second = dictionaryEntry(14, 1);
    // Cleared first, so that the true found below can only come from handling the event.
    GlobalSettingManager::getInstance()->SetNotificationLaunch(false);
    showNotifyWord(first.meaningId);
    ASSERT_EQ(popup(), card());
    EXPECT_TRUE(GlobalSettingManager::getInstance()->IsNotificationLaunch());
    EXPECT_EQ(cardTitle(), first.word);
    EXPECT_EQ(cardMeaning(), first.meaning);
    EXPECT_FALSE(card()->getLeftArrow()->isVisible());
    EXPECT_FALSE(card()->getRightArrow()->isVisible());

    // Sent while the card is still open. The new word takes the place of the old one: one entry at
    // index 0, and no left arrow leading back to the first word.
    showNotifyWord(second.meaningId);
    EXPECT_EQ(cardTitle(), second.word);
    ASSERT_EQ(card()->getEntries().size(), 1u);
    EXPECT_EQ(card()->getCurrentIndex(), 0);
    EXPECT_FALSE(card()->getLeftArrow()->isVisible());

    ViewManager::GetInstance()->closePopupView(POPUP_NOTIFY_BOOK);
    showNotifyWord(987654321);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(card()->isVisible());
    // The failed lookup leaves the card's content alone, so it still holds the second word
    // although it is hidden.
    EXPECT_EQ(card()->getWord(), second.word);
}

TEST_F(WordBookPopups, TheLaunchCheckShowsTheLaunchingWordOnceAndOnlyWhenLaunchedFromAReminder) {
    const _WordMeaning entry = dictionaryEntry(14, 2);
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    // The word id is in place for both firings, so the launch flag alone makes the difference
    // between them.
    settings->SetNotifWordId(std::to_string(entry.meaningId));
    settings->SetNotificationLaunch(false);
    EventCheckNotifyLaunch check;
    EventManager::FireEvent(check);
    driver().advance(0.3);
    EXPECT_EQ(popup(), nullptr);

    settings->SetNotificationLaunch(true);
    EventManager::FireEvent(check);
    // At 0.05 seconds the delay is still running; the next 0.2 bring the total to 0.25, past the
    // delay with time left for the card to open.
    driver().advance(0.05);
    EXPECT_EQ(popup(), nullptr);  // it waits a tenth of a second
    driver().advance(0.2);
    ASSERT_EQ(popup(), card());
    EXPECT_EQ(cardTitle(), entry.word);
    // The check uses the flag up, and with the flag false a check opens nothing, as the first
    // firing showed. The reminder event in the test above does the opposite and leaves it set.
    EXPECT_FALSE(settings->IsNotificationLaunch());
}

TEST_F(WordBookPopups, ALongMeaningWrapsInsideTheCardAndScrollsInItsList) {
    enterChildlevel(16);
    const _WordMeaning entry = dictionaryEntry(14, 0);
    std::string longMeaning;
    // Forty clauses of 54 characters make 2160 with no line break among them, so each new line on
    // the card comes from wrapping. There is no quote in the text either, which would end the SQL
    // string below.
    for (int n = 0; n < 40; ++n) longMeaning += "a rather long clause of a meaning that goes on and on ";
    execOnStore("UPDATE WordMeaning SET Meaning='" + longMeaning + "' WHERE Id=" + std::to_string(entry.meaningId));
    showNotifyWord(entry.meaningId);
    ASSERT_EQ(cardMeaning(), longMeaning);
    engine::ui::ListView* list = card()->getMeaningList();
    engine::ui::Text* text = card()->getMeaningText();
    EXPECT_GT(text->getVirtualRenderer()->getStringNumLines(), 17);
    const engine::Rect listBox = layoutcheck::worldBox(list), textBox = layoutcheck::worldBox(text);
    // Text that failed to wrap would stick out at the sides; the half unit only allows for
    // rounding.
    EXPECT_GE(textBox.getMinX(), listBox.getMinX() - 0.5f);
    EXPECT_LE(textBox.getMaxX(), listBox.getMaxX() + 0.5f);
    // Equal top edges mean the list starts at the beginning of the meaning, not scrolled part of
    // the way down.
    EXPECT_NEAR(textBox.getMaxY(), listBox.getMaxY(), 1.0f);
    EXPECT_GT(list->getInnerContainerSize().height, list->getContentSize().height);
    EXPECT_TRUE(layoutcheck::inside(listBox, layoutcheck::worldBox(card()->getFrame())));
}

class WordBookPopupsLayout : public WordBookPopups, public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    // The frame must be known while the base is being built. GetParam is static and the parameter
    // is set before the fixture is constructed, so it can be read this early.
    WordBookPopupsLayout() : WordBookPopups(GetParam().frame) {}
};

TEST_P(WordBookPopupsLayout, TheBonusListsPartsAndEveryVisibleRowStayInsideTheFrameApart) {
    enterChildlevel(16);
    std::map<std::string, bool> words;
    for (const char* word : {"ATE", "EATS", "SATE"}) words[word] = true;
    openBonusList(words);
    layoutcheck::Parts parts{{"title", bonus()->getTitle()},
                             {"explanation", bonus()->getExplanation()},
                             {"word list", bonus()->getWordList()},
                             {"close", bonus()->getCloseButton()}};
    layoutcheck::expectLaidOut(parts, bonus()->getFrame());
    const engine::Rect list = layoutcheck::worldBox(bonus()->getWordList());
    // Nothing is scrolled here: with just three words, each row's drawn text has to lie within the
    // list as it opens.
    for (engine::ui::Widget* item : bonus()->getWordList()->getItems())
        EXPECT_TRUE(layoutcheck::inside(layoutcheck::drawnText(item->getChildByName(BonusWordsPopupView::kRowTextName)), list));
}

TEST_P(WordBookPopupsLayout, TheCardsTitleMeaningAndCloseButtonStayInsideTheFrameApart) {
    enterChildlevel(16);
    const _WordMeaning entry = dictionaryEntry(14, 0);
    showNotifyWord(entry.meaningId);
    ASSERT_EQ(popup(), card());
    layoutcheck::expectLaidOut({{"title", card()->getWordTitle()},
                                {"meaning list", card()->getMeaningList()},
                                {"close", card()->getCloseButton()}},
                               card()->getFrame());
    EXPECT_TRUE(layoutcheck::inside(layoutcheck::drawnText(card()->getMeaningText()),
                                    layoutcheck::worldBox(card()->getMeaningList())));
    // A one-line meaning is written larger than the scrolling size and stands in the plate's middle, not on the
    // title's edge with the plate empty below.
    const float H = card()->getFrameSize().height;
    // At least six hundredths of the frame height: for a height of 1000 that is 60, less 0.01 for
    // float rounding.
    EXPECT_GE(card()->getMeaningText()->getFontSize(), 0.06f * H - 0.01f);
    const engine::Rect frame = layoutcheck::worldBox(card()->getFrame());
    const engine::Rect lines = layoutcheck::drawnText(card()->getMeaningText());
    // Y grows upwards, so this is the gap from the title's lower edge down to the top of the drawn
    // lines. For a frame 1000 high it must exceed 150, which text placed right under the title
    // would not reach.
    EXPECT_GT(layoutcheck::worldBox(card()->getWordTitle()).getMinY() - lines.getMaxY(), 0.15f * frame.size.height);
}

// The class name becomes the end of the test's name, so each must be unique and made of letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(LayoutClasses, WordBookPopupsLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
