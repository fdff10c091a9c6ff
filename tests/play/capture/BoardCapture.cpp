// Renders the crossword board of one puzzle of every side (3, 5, 7, 8, 10 and 12), half revealed, over the game's
// background with the software renderer, and writes one picture per side, for looking at the board's layout in a
// frame size, and then the word book popup over it:
//   play_board_capture --offscreen --size 1536x2048 --writable DIR/   ->  DIR/board-3.png ... DIR/board-12.png, book.png
// Puzzles come from the packaged database (level puzzles, then daily puzzles); a side it lacks is drawn from a
// made-up arrangement.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/BaseView.h"
#include "core/GameApplication.h"
#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "core/ViewManager.h"
#include "play/BookPopupView.h"
#include "play/TileRack.h"
#include "play/WordMeaningBucket.h"
#include "tests/core/capture/CaptureSupport.h"

namespace {

// Draws one board per side listed here and then a book popup, writing a picture of each. The work
// is a chain of steps timed on a scene node: setUp() hides the game's own scene, places the
// background and the board and fills the static map of puzzles, then show() and capture()
// alternate for each side, and showBook() comes last before the director is ended. show() uses the
// board without a null check, so setUp() has to run first. puzzlesBySide() gives every side listed
// here an entry, from the database or from madeUp().
const int kSides[] = {3, 5, 7, 8, 10, 12};

// Letters across every even row and down every odd column of an n by n square.
_GameData madeUp(int side) {
    // The letter depends only on its cell, so an across word and a down word agree where they
    // cross. For side 3 the rows read ADG and ORU and the column DKR: D and R are the shared cells
    // (0,1) and (2,1).
    auto letter = [](int r, int c) { return std::string(1, static_cast<char>('A' + (r * 7 + c * 3) % 26)); };
    std::string words, arrangement;
    for (int line = 0; line < side; line += 2) {
        std::string across;
        for (int k = 0; k < side; ++k) {
            across += letter(line, k);
            arrangement += "(" + std::to_string(line) + "," + std::to_string(k) + "," + letter(line, k) + ")";
        }
        arrangement += "|";
        words += across + ",";
        if (line + 1 >= side) continue;
        std::string down;
        for (int k = 0; k < side; ++k) {
            down += letter(k, line + 1);
            arrangement += "(" + std::to_string(k) + "," + std::to_string(line + 1) + "," + letter(k, line + 1) + ")";
        }
        arrangement += "|";
        words += down + ",";
    }
    _GameData puzzle;
    puzzle.id = 1;
    puzzle.numOfRows = puzzle.numOfColumns = side;
    puzzle.listOfWords = words;
    puzzle.letterArrangement = arrangement;
    // The two parsers derive the word vector and the letter map from the strings, so both strings
    // must be in place first.
    LocalDBHelper::ParseGameWordsToVector(words, puzzle.words);
    LocalDBHelper::ParseLetterArrangementMap(puzzle);
    puzzle.boardColor = engine::Color3B(0, 0, 0);
    puzzle.lineColor = engine::Color3B(41, 98, 175);
    return puzzle;
}

// Keeps the first puzzle found for each side: emplace() leaves an existing entry alone. A board
// that is not square counts under its longer side, so a 7 x 8 puzzle is filed under 8. The search
// stops early once six different sides are held, and whatever kSides still lacks is made up at the
// end.
std::map<int, _GameData> puzzlesBySide() {
    std::map<int, _GameData> found;
    LocalDBManager* store = LocalDBManager::getInstance();
    for (int id = 1; id <= 2000 && found.size() < 6; ++id) {
        _GameData puzzle;
        if (!store->getGameData(id, puzzle) || puzzle.words.empty()) continue;
        found.emplace(std::max(puzzle.numOfRows, puzzle.numOfColumns), puzzle);
    }
    // Days stop at 28 so that each day exists in every month.
    for (int day = 1; day <= 28 && found.size() < 6; ++day)
        for (int month = 1; month <= 12; ++month) {
            char key[16];
            std::snprintf(key, sizeof key, "%02d_%02d_2026", day, month);
            _GameData puzzle;
            if (store->getDailyPuzzle(key, puzzle) && !puzzle.words.empty())
                found.emplace(std::max(puzzle.numOfRows, puzzle.numOfColumns), puzzle);
        }
    for (int side : kSides)
        if (!found.count(side)) found.emplace(side, madeUp(side));
    return found;
}

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        // The steps need the running game, so a failed launch schedules none of them.
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = capturetool::addStepsNode();
        // Loading takes well under a second.
        steps->scheduleOnce([](float) { setUp(); }, 2.0f, "set up");
        // Each side takes one second, shown at the start and captured half a second later: side 3
        // at 2.5 and 3.0 s, side 12 at 7.5 and 8.0 s. The book follows at 8.5 s and the end at 9.5
        // s.
        float at = 2.5f;
        for (int side : kSides) {
            steps->scheduleOnce([side](float) { show(side); }, at, "show " + std::to_string(side));
            steps->scheduleOnce([side](float) { capture(side); }, at + 0.5f, "capture " + std::to_string(side));
            at += 1.0f;
        }
        steps->scheduleOnce([](float) { showBook(); }, at, "book");
        steps->scheduleOnce([](float) { capturetool::capture("book.png"); }, at + 0.5f, "book capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, at + 1.0f, "end");
        return true;
    }

private:
    static TileRack* board;
    static std::map<int, _GameData> puzzles;

    // Hides what the game put on the scene and stacks its own nodes by z-order: background 50,
    // board 51, and later the popup at 60.
    static void setUp() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : scene->getChildren()) child->setVisible(false);
        auto* background = new BaseView();
        if (background->init()) {
            scene->addChild(background, 50);
            background->setVisible(true);
        }
        // Drops the reference held since `new`; after a successful init() the scene holds its own.
        background->release();
        board = TileRack::create();
        scene->addChild(board, 51);
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        // The board is 0.9 of the window wide and starts 0.05 in, which leaves an equal margin on
        // both sides.
        board->InitializeTileRack(0.9f * window.width, 0.45f * window.height);
        board->setPosition(engine::Vec2(0.05f * window.width, 0.45f * window.height));
        puzzles = puzzlesBySide();
    }
    static void show(int side) {
        _GameData& puzzle = puzzles[side];
        // One board serves every side, so the previous puzzle is cleared before the next is
        // loaded.
        board->CleanTileRack();
        board->LoadTileRack(puzzle, false);
        // Every other letter cell, in walking order, shown as restored.
        int n = 0;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                if (board->getCellState(r, c) == TileRack::kCellHidden && n++ % 2 == 0)
                    board->LoadRevealLetter(r, c, puzzle.letterGrid[r][c]);
        board->OnShowWordCoins(0);
        std::printf("side %d: puzzle %d, %d x %d, %s\n", side, puzzle.id, puzzle.numOfRows, puzzle.numOfColumns,
                    board->getTilePicture().c_str());
    }
    static void capture(int side) { capturetool::capture(("board-" + std::to_string(side) + ".png").c_str()); }
    // The word book over the last board, on its second entry of three.
    static void showBook() {
        WordMeaningBucket* book = WordMeaningBucket::getInstance();
        // Emptying the bucket first makes the three entries below its whole content.
        book->clear();
        _WordMeaning first(1, "CATERPILLAR", "the larva of a butterfly or moth");
        _WordMeaning second(2, "BUTTERFLIES", "insects with large, often brightly coloured wings, which they hold "
                                              "erect when at rest, and feed on nectar");
        _WordMeaning third(3, "MOTH", "a chiefly nocturnal insect related to the butterflies");
        book->Add(first);
        book->Add(second);
        book->Add(third);
        ViewManager::GetInstance()->showPopupView(POPUP_BOOK);
        if (auto* popup = static_cast<BookPopupView*>(ViewManager::GetInstance()->GetView(POPUP_BOOK))) {
            // Lifts the popup above the background and the board, which would otherwise cover it
            // at 50 and 51.
            popup->setLocalZOrder(60);
            popup->menuCallbackLeftNav(nullptr);
        }
    }
};

// Static because the scheduled lambdas reach them without an object; the board stays null until
// setUp() has run.
TileRack* CaptureApplication::board = nullptr;
std::map<int, _GameData> CaptureApplication::puzzles;

}  // namespace

int main(int argc, char** argv) {
    return capturetool::runCapture<CaptureApplication>(argc, argv, "play_board_capture", LEXAVINE_RESOURCES_BUILD_DIR);
}
