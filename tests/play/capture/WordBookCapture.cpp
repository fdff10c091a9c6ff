// Renders the three word-book popups over the game screen with the software renderer and writes one picture of
// each, for looking at their layout in a frame size: words and bonus words swiped on the sixteenth puzzle, then
// the word book, the bonus words popup, the card of a tapped bonus word over it, and the card of the word with
// the longest meaning among the first dictionary rows (as a reminder would open it):
//   play_wordbook_capture --offscreen --size 1536x2048 --writable DIR/
//     ->  DIR/wordbook-book.png, wordbook-bonus.png, wordbook-card.png, wordbook-card-long.png
#include <cstdio>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "play/BonusWordsPopupView.h"
#include "play/GameGrid.h"
#include "play/GameView.h"
#include "tests/core/capture/CaptureSupport.h"
#include "tests/play/capture/PlayCaptureSupport.h"

namespace {

using capturetool::capture;

GameView* game() { return static_cast<GameView*>(ViewManager::GetInstance()->GetView(VIEW_GAME)); }

void swipe(const std::string& word) { capturetool::swipeAcross(game() ? game()->getGameGrid() : nullptr, word); }

// The k-th word to swipe: the puzzle's words but its last, then the bonus words of its list.
void swipeWord(int k) {
    if (!game()) return;
    const _GameData& puzzle = game()->getGameGrid()->getPuzzle();
    std::vector<std::string> words(puzzle.words.begin(), puzzle.words.end() - (puzzle.words.empty() ? 0 : 1));
    std::string rest = puzzle.listOfBonusWords;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string word = rest.substr(0, comma);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        if (LocalDBManager::getInstance()->getBonusWordsMap().count(word)) words.push_back(word);
    }
    if (k < static_cast<int>(words.size())) swipe(words[static_cast<std::size_t>(k)]);
}

void tapNode(engine::Node* node) {
    if (!node) return;
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->touchBegan(0, at);
    input->touchEnded(0, at);
}

void closePopups() {
    for (_viewtypes type : {POPUP_NOTIFY_BOOK, POPUP_BONUS_WORDS, POPUP_BOOK})
        ViewManager::GetInstance()->closePopupView(type);
}

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = capturetool::addStepsNode();
        // Loading and the guest login take well under two seconds.
        steps->scheduleOnce([](float) { enter(16); }, 2.0f, "enter");
        // All but the last puzzle word, then up to nine bonus words.
        float at = 2.5f;
        for (int k = 0; k < 16; ++k) {
            steps->scheduleOnce([k](float) { swipeWord(k); }, at, "swipe " + std::to_string(k));
            at += 0.6f;
        }
        at += 1.5f;
        steps->scheduleOnce([](float) { ViewManager::GetInstance()->showPopupView(POPUP_BOOK); }, at, "book");
        steps->scheduleOnce([](float) { capture("wordbook-book.png"); }, at + 0.5f, "book capture");
        steps->scheduleOnce([](float) { closePopups(); game()->menuCallbackBonusVault(nullptr); }, at + 1.0f, "bonus");
        steps->scheduleOnce([](float) { capture("wordbook-bonus.png"); }, at + 1.5f, "bonus capture");
        steps->scheduleOnce([](float) { tapBonusRow(1); }, at + 2.0f, "tap");
        steps->scheduleOnce([](float) { capture("wordbook-card.png"); }, at + 2.5f, "card capture");
        steps->scheduleOnce([](float) { closePopups(); showLongestMeaning(); }, at + 3.0f, "long card");
        steps->scheduleOnce([](float) { capture("wordbook-card-long.png"); }, at + 3.5f, "long card capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, at + 4.0f, "end");
        return true;
    }

private:
    static void enter(int childlevel) {
        int sublevel = 1;
        LocalDBManager::getInstance()->getSublevelFromChildlevel(childlevel, sublevel);
        EventSublevelChanged event(sublevel, childlevel);
        EventManager::FireEvent(event);
    }
    static void tapBonusRow(long index) {
        auto* bonus = static_cast<BonusWordsPopupView*>(ViewManager::GetInstance()->GetView(POPUP_BONUS_WORDS));
        if (bonus) tapNode(bonus->getWordList()->getItem(index));
    }
    static void showLongestMeaning() {
        std::string best, word, meaning;
        for (int id = 1; id <= 3000; ++id) {
            if (!LocalDBManager::getInstance()->getWordMeaningFromId(std::to_string(id), word, meaning)) continue;
            if (best.empty() || meaning.size() > best.size()) {
                best = meaning;
                longestId = id;
            }
        }
        std::printf("longest meaning: id %d, %zu bytes\n", longestId, best.size());
        EventShowNotifyWord event(std::to_string(longestId));
        EventManager::FireEvent(event);
    }
    static int longestId;
};

int CaptureApplication::longestId = 0;

}  // namespace

int main(int argc, char** argv) {
    return capturetool::runCapture<CaptureApplication>(argc, argv, "play_wordbook_capture", LEXAVINE_RESOURCES_BUILD_DIR);
}
