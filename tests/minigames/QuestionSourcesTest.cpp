// The question sources of the two games: the orders they draw (the same on every build for a given seed), the
// options of a question, the rotation of word lengths and the new order when a list is used up.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "data/DBRecords.h"
#include "data/LocalDBManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "minigames/GuessBirdManager.h"
#include "minigames/GuessBirdView.h"
#include "minigames/GuessWordManager.h"
#include "minigames/GuessWordView.h"
#include "minigames/MiniGameRandom.h"
#include "tests/minigames/MiniGameSupport.h"

namespace {

// Checks the question sources at three levels: the seeded shuffles and the misspelling rule called
// directly, the word manager drawn from without a screen, and both game views played through the
// driver. The view tests compare what a screen shows with what it reports, then answer and advance
// the clock by the round's length, so the next question is in place before the next check.
// Rotation and index outlive a view and carry over from question to question, so a test that
// changes the guess words has to rebuild the manager before it opens the screen.
TEST(MiniGameDraws, OrdersAreFixedForAGivenSeed) {
    // Coded over the generators themselves, so no library's distribution can change them.
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 0);
    minigame::shuffleWithSeed(items, 42);
    EXPECT_EQ(items, (std::vector<int>{1, 6, 0, 7, 5, 2, 8, 4, 3, 9}));
    std::vector<int> again(10);
    std::iota(again.begin(), again.end(), 0);
    minigame::shuffleWithSeed(again, 42u + 2147483647u);  // the same seed modulo 2^31 - 1
    EXPECT_EQ(again, items);

    // The options generator is shared and keeps its state between shuffles, so the fixed order
    // below holds only from its starting state.
    minigame::resetOptionsGenerator();
    std::vector<int> options{0, 1, 2, 3, 4};
    minigame::uniformShuffle(options, minigame::optionsGenerator());
    EXPECT_EQ(options, (std::vector<int>{2, 3, 4, 0, 1}));
}

// A generator that only multiplies its state would stay at zero for good, so a seed of 0 has to
// behave as 1.
TEST(MiniGameDraws, ASeedOfZeroDrawsAsOne) {
    std::vector<int> zero{0, 1, 2, 3, 4, 5}, one{0, 1, 2, 3, 4, 5};
    minigame::shuffleWithSeed(zero, 0);
    minigame::shuffleWithSeed(one, 1);
    EXPECT_EQ(zero, one);
}

// The first and last letters stay in place, so a word of n letters has n - 3 inner pairs to swap
// and n - 2 options with the word itself in front. PLANET gives 4: swapping letters 2 and 3 makes
// PALNET, 4 and 5 PLAENT, 3 and 4 PLNAET. The comparison is exact, so the order of the swaps
// counts too.
TEST(GuessWordOptions, OneNeighbouringPairSwappedPerOption) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"PLANET", {"PLANET", "PALNET", "PLAENT", "PLNAET"}},
        {"HOUSE", {"HOUSE", "HUOSE", "HOSUE"}},
        {"EXAMPLE", {"EXAMPLE", "EAXMPLE", "EXAPMLE", "EXMAPLE", "EXAMLPE"}},
    };
    for (const auto& c : cases) EXPECT_EQ(GuessWordView::MisspellingsOf(c.first), c.second) << c.first;
}

class QuestionSources : public minigametest::MiniGameTest {};

TEST_F(QuestionSources, WordsComeAsFiveSixSevenAndAllListsReshuffleWhenTheShortestIsUsedUp) {
    start(gametest::kNoon);
    GuessWordManager* words = GuessWordManager::getInstance();
    ASSERT_TRUE(words->CanGiveQuestion());
    words->ReInitWordList();
    // A turn takes one word from each list, so the shortest list decides how many full turns fit
    // before the reshuffle.
    const std::size_t shortest = std::min({words->GetFiveLetterWords().size(), words->GetSixLetterWords().size(),
                                           words->GetSevenLetterWords().size()});
    // A copy, because the manager's own list is in another order by the time the two are compared.
    const std::vector<std::string> firstFives = words->GetFiveLetterWords();
    const uint32_t firstSeed = words->GetSeed();
    for (std::size_t turn = 0; turn < shortest; ++turn) {
        for (std::size_t length : {5u, 6u, 7u}) {
            std::string word;
            words->GetNextWordToGuess(word);
            ASSERT_EQ(word.size(), length) << "turn " << turn;
            // The index is shared by the three lists and moves on only after the seven-letter
            // word: in turn 0 it reads 0, 0, 1. The last word of the last turn is left out, as the
            // reshuffle has already put the index back to 0.
            if (turn + 1 < shortest || length < 7) {
                EXPECT_EQ(words->GetIndex(), static_cast<int>(length == 7 ? turn + 1 : turn));
            }
        }
        // Each turn moves the clock by a millisecond, so a seed taken from the time can differ at
        // the reshuffle.
        driver().manualClock()->advance(0.001);
    }
    EXPECT_EQ(words->GetIndex(), 0);
    EXPECT_NE(words->GetSeed(), firstSeed);
    // Lists of one length keep their words, in a new order.
    std::vector<std::string> a = firstFives, b = words->GetFiveLetterWords();
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    for (const std::string& word : words->GetFiveLetterWords()) EXPECT_EQ(word.size(), 5u);
}

TEST_F(QuestionSources, AWordQuestionShowsItsOptionsAndTheAnswerAmongThem) {
    startWithHearts(3);
    auto* view = static_cast<GuessWordView*>(open(VIEW_GUESS_WORD));
    // Three rounds are one full rotation of the word lengths.
    for (int n = 0; n < 3; ++n) {
        const std::string right = view->getAnswer();
        ASSERT_GE(right.size(), 5u);
        ASSERT_LE(right.size(), 7u);
        std::vector<engine::MenuItemSprite*> shown = view->getShownOptions();
        // Five, six and seven letters give 3, 4 and 5 buttons.
        ASSERT_EQ(shown.size(), right.size() - 2);
        std::vector<std::string> labels;
        for (engine::MenuItemSprite* button : shown) labels.push_back(driver().textOf(button->getChildren().back()));
        EXPECT_EQ(labels, view->getOptions());
        // The view shuffles its options, so both lists are sorted to compare their contents; the
        // order on screen was compared with getOptions() just before.
        std::vector<std::string> sortedLabels = labels, expected = GuessWordView::MisspellingsOf(right);
        std::sort(sortedLabels.begin(), sortedLabels.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sortedLabels, expected);
        EXPECT_EQ(labels.at(view->getAnswerPosition()), right);
        answer(view, true);
        driver().advance(minigametest::kRoundReward);
    }
}

TEST_F(QuestionSources, AnOptionSpelledLikeTheAnswerIsTheRightOne) {
    startWithHearts(3);
    // One guess word of each length; the five-letter one comes first, and swapping its two Os copies it.
    std::map<std::string, int>& guessWords = LocalDBManager::getInstance()->getGuessWordsMap();
    guessWords = {{"BOOKS", 1}, {"PLANET", 1}, {"EXAMPLE", 1}};
    // The manager must be built anew to take its lists from the replaced map.
    GuessWordManager::destroyInstance();
    GuessWordManager::getInstance()->Initialize();
    auto* view = static_cast<GuessWordView*>(open(VIEW_GUESS_WORD));
    ASSERT_EQ(view->getAnswer(), "BOOKS");
    // BOOKS yields BOOKS, BOOKS and BOKOS, so two of the three buttons read the same.
    ASSERT_EQ(std::count(view->getOptions().begin(), view->getOptions().end(), "BOOKS"), 2);
    // The copy that is not at the answer position.
    int copy = -1;
    for (int i = 0; i < static_cast<int>(view->getOptions().size()); ++i)
        if (view->getOptions()[static_cast<std::size_t>(i)] == "BOOKS" && i != view->getAnswerPosition()) copy = i;
    ASSERT_GE(copy, 0);
    // Taken before the tap, so the last check shows that choosing the copy costs no heart.
    const int hearts = wheels();
    ASSERT_TRUE(driver().tapNode(view->getShownOptions().at(static_cast<std::size_t>(copy))));
    driver().advance(0.3);
    EXPECT_EQ(view->getCorrectCount(), 1);
    EXPECT_EQ(driver().textOf(view->getEncouragementLabel()), "Well Done!");
    driver().advance(minigametest::kRightAnswer);
    EXPECT_EQ(wheels(), hearts);
}

TEST_F(QuestionSources, ReopeningTheWordGameKeepsTheRotation) {
    startWithHearts(3);
    auto* view = static_cast<GuessWordView*>(open(VIEW_GUESS_WORD));
    ASSERT_EQ(view->getWordLength(), 5);
    ASSERT_TRUE(ViewManager::GetInstance()->switchView(VIEW_FTUE_LAUNCH));
    // The view is fetched again after the switch; the earlier pointer belongs to the screen that
    // was left.
    view = static_cast<GuessWordView*>(open(VIEW_GUESS_WORD));
    EXPECT_EQ(view->getWordLength(), 6);
}

TEST_F(QuestionSources, ABirdQuestionOffersThreeDistinctNamesWithThePicturesOwn) {
    startWithHearts(3);
    auto* view = static_cast<GuessBirdView*>(open(VIEW_GUESS_BIRD));
    const std::size_t places = LocalDBManager::getInstance()->getGuessBirdsMap().size();
    // With fewer than three places there could not be three distinct names to offer.
    ASSERT_GE(places, 3u);
    std::set<std::string> asked;
    for (std::size_t n = 0; n < places; ++n) {
        // Read anew in each round, before the answer moves the view on to another entry.
        const _GuessBird& entry = view->getCurrentEntry();
        asked.insert(entry.Place);
        const std::vector<std::string>& options = view->getOptions();
        ASSERT_EQ(options.size(), 3u);
        EXPECT_EQ(std::set<std::string>(options.begin(), options.end()).size(), 3u);
        EXPECT_EQ(options.at(view->getAnswerPosition()), entry.Place);
        // One picture at a time in the frame.
        int pictures = 0;
        // Pictures are told from the frame's other children by their tag, 17; each match adds one.
        for (engine::Node* child : view->getPictureFrame()->getChildren()) pictures += child->getTag() == 17;
        EXPECT_EQ(pictures, 1);
        answer(view, true);
        driver().advance(minigametest::kRoundReward);
    }
    // Within one order every place is asked once.
    EXPECT_EQ(asked.size(), places);
    // The last place of the order was followed by a new order, whose first place is the question now shown.
    EXPECT_EQ(GuessBirdManager::getInstance()->GetIndex(), 1);
}

}  // namespace
