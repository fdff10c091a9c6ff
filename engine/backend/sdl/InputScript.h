#pragma once
// Automation for the desktop program: a script of input lines played between frame steps.
//   wait 1.5                  pause (seconds of loop time, also while the animation is stopped)
//   tap X Y                   touch 0 down and up at a design-space point
//   swipe X1 Y1 X2 Y2 ...     touch 0 through the points, 4 moves per segment, one frame between moves
//   key back                  press and release of the back key (6)
//   background / foreground   the application's life-cycle hooks
//   capture FILE.png          screen capture of the next frame (relative names go below the writable path);
//                             the line after it acts in the frame after the captured one
//   quit                      Director::end()
// Blank lines and lines starting with '#' are ignored.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
namespace sdl {

class InputScript {
public:
    // Where the commands go; the defaults drive the running Director and Application.
    struct Actions {
        std::function<void(int id, const Vec2& point)> touchBegan, touchMoved, touchEnded;
        std::function<void()> back, background, foreground, quit;
        std::function<void(const std::string& file)> capture;
        static Actions forEngine();
    };

    // False with "line N: ..." in `error` for an unknown command or bad arguments; nothing is kept then.
    bool parse(const std::string& text, std::string& error);
    bool loadFile(const std::string& path, std::string& error);

    // Runs what is due before the next frame step; `dt` is the loop time since the previous call.
    void advance(double dt, const Actions& actions);
    bool finished() const { return _next >= _commands.size() && _swipeLeft == 0; }

private:
    struct Command {
        enum class Kind { Wait, Tap, Swipe, Back, Background, Foreground, Capture, Quit } kind;
        std::vector<Vec2> points;
        double seconds = 0;
        std::string file;
    };
    std::vector<Command> _commands;
    std::size_t _next = 0;
    double _waitLeft = 0;
    // Swipe in progress: the remaining moves.
    std::vector<Vec2> _swipeMoves;
    std::size_t _swipeLeft = 0;
};

}  // namespace sdl
}  // namespace engine
