/*
 * Turns a text script into a command list, then replays it against a set of callbacks, one call
 * per frame step. Parsing checks the whole text first and installs the list only if each line is
 * valid. Playback keeps a position in the list plus two pending states, a running swipe and a
 * remaining wait, and takes up further commands only when neither holds it back. Commands that
 * need no frame in between run together in one call.
 */
#include "engine/backend/sdl/InputScript.h"

#include <fstream>
#include <sstream>

#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Capture.h"
#include "engine/base/Log.h"

namespace engine {
namespace sdl {
namespace {
constexpr int kMovesPerSegment = 4;

// Reads until extraction fails, then tells the two reasons apart: at the end of the line the
// result is true, at a word such as the last one in "10 oops" it is false. A line with no numbers
// also gives true, so callers must check the count.
bool readNumbers(std::istringstream& in, std::vector<float>& out) {
    float v;
    while (in >> v) out.push_back(v);
    return in.eof();
}
}  // namespace

InputScript::Actions InputScript::Actions::forEngine() {
    Actions a;
    // Looked up on every call and not captured once, so the callbacks never hold a dispatcher of a
    // director that has since been reset.
    auto dispatcher = [] { return Director::getInstance()->getEventDispatcher(); };
    a.touchBegan = [dispatcher](int id, const Vec2& p) { dispatcher()->touchBegan(id, p); };
    a.touchMoved = [dispatcher](int id, const Vec2& p) { dispatcher()->touchMoved(id, p); };
    a.touchEnded = [dispatcher](int id, const Vec2& p) { dispatcher()->touchEnded(id, p); };
    a.back = [dispatcher] {
        dispatcher()->keyPressed(KeyCode::BACK);
        dispatcher()->keyReleased(KeyCode::BACK);
    };
    a.background = [] {
        if (Application* app = Application::getInstance()) app->enterBackground();
    };
    a.foreground = [] {
        if (Application* app = Application::getInstance()) app->enterForeground();
    };
    a.quit = [] { Director::getInstance()->end(); };
    // The outcome arrives in a callback and is only logged; a failed capture does not stop the
    // script.
    a.capture = [](const std::string& file) {
        utils::captureScreen(
            [](bool ok, const std::string& path) {
                if (ok)
                    log("input script: captured %s", path.c_str());
                else
                    logWithTag(LogLevel::Error, "script", "input script: capture %s failed", path.c_str());
            },
            file);
    };
    return a;
}

bool InputScript::parse(const std::string& text, std::string& error) {
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // real line in the text.
        ++number;
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        Command c{Command::Kind::Wait, {}, 0, {}};
        std::vector<float> n;
        if (word == "wait") {
            if (!readNumbers(in, n) || n.size() != 1 || n[0] < 0) return fail("wait needs one non-negative number");
            c.seconds = n[0];
        } else if (word == "tap" || word == "swipe") {
            c.kind = word == "tap" ? Command::Kind::Tap : Command::Kind::Swipe;
            if (!readNumbers(in, n) || n.size() % 2 != 0) return fail(word + " needs X Y pairs");
            if (c.kind == Command::Kind::Tap ? n.size() != 2 : n.size() < 4)
                return fail(word == "tap" ? "tap needs X Y" : "swipe needs at least two points");
            for (std::size_t i = 0; i < n.size(); i += 2) c.points.emplace_back(n[i], n[i + 1]);
        } else if (word == "key") {
            std::string key;
            if (!(in >> key) || key != "back") return fail("only `key back` is known");
            c.kind = Command::Kind::Back;
        } else if (word == "background" || word == "foreground" || word == "quit") {
            c.kind = word == "background" ? Command::Kind::Background
                     : word == "foreground" ? Command::Kind::Foreground
                                            : Command::Kind::Quit;
        } else if (word == "capture") {
            if (!(in >> c.file)) return fail("capture needs a file name");
            c.kind = Command::Kind::Capture;
        } else {
            return fail("unknown command " + word);
        }
        std::string rest;
        // The number commands are left out because readNumbers has already consumed their line to
        // its end or rejected it.
        if (c.kind != Command::Kind::Wait && c.kind != Command::Kind::Tap && c.kind != Command::Kind::Swipe &&
            (in >> rest))
            return fail("unexpected " + rest);
        commands.push_back(std::move(c));
    }
    // Reached only when every line parsed, so a failed parse leaves the previous script and its
    // position intact. The pending wait and swipe are cleared with it, or they would delay the new
    // script.
    _commands = std::move(commands);
    _next = 0;
    _waitLeft = 0;
    _swipeLeft = 0;
    return true;
}

bool InputScript::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    // An empty file adds nothing to the stream and parses as a valid script with no commands.
    text << in.rdbuf();
    return parse(text.str(), error);
}

void InputScript::advance(double dt, const Actions& actions) {
    if (_swipeLeft > 0) {  // one move per frame, then the release
        // Counts up from the front as the remainder falls: with 4 moves, remainders 4, 3, 2, 1
        // pick indices 0, 1, 2, 3. The release shares the call and the point of the last move.
        const Vec2 p = _swipeMoves[_swipeMoves.size() - _swipeLeft];
        actions.touchMoved(0, p);
        if (--_swipeLeft == 0) actions.touchEnded(0, p);
        return;
    }
    if (_waitLeft > 0) {
        _waitLeft -= dt;
        // The tolerance absorbs rounding left by repeated subtraction, which would otherwise cost
        // one more frame. Time beyond the end of the wait is dropped, not carried into the next
        // one.
        if (_waitLeft > 1e-9) return;
        _waitLeft = 0;
    }
    while (_next < _commands.size()) {
        // The position moves on before the command runs, so each return below resumes at the
        // following command.
        const Command& c = _commands[_next++];
        switch (c.kind) {
            case Command::Kind::Wait:
                // Counting starts with the next call: "wait 1" at a dt of 0.5 lets the following
                // command run two calls later. A zero wait falls through without costing a frame.
                _waitLeft = c.seconds;
                if (_waitLeft > 0) return;
                break;
            case Command::Kind::Tap:
                actions.touchBegan(0, c.points[0]);
                actions.touchEnded(0, c.points[0]);
                break;
            case Command::Kind::Swipe:
                _swipeMoves.clear();
                // Steps start at 1 because the segment's start was already sent, by the touch down
                // or by the previous segment. From 0,0 to 8,0 the moves have x 2, 4, 6 and 8.
                for (std::size_t i = 1; i < c.points.size(); ++i)
                    for (int s = 1; s <= kMovesPerSegment; ++s)
                        _swipeMoves.push_back(c.points[i - 1] +
                                              (c.points[i] - c.points[i - 1]) * (float(s) / kMovesPerSegment));
                _swipeLeft = _swipeMoves.size();
                actions.touchBegan(0, c.points[0]);
                return;
            case Command::Kind::Back:
                actions.back();
                break;
            case Command::Kind::Background:
                actions.background();
                break;
            case Command::Kind::Foreground:
                actions.foreground();
                break;
            case Command::Kind::Capture:
                // The capture is of the frame stepped next: the line after it acts once that frame is drawn, so
                // a touch never lands in the frame being captured.
                actions.capture(c.file);
                return;
            case Command::Kind::Quit:
                actions.quit();
                return;
        }
    }
}

}  // namespace sdl
}  // namespace engine
