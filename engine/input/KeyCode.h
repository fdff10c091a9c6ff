#pragma once
namespace engine {

// Key codes delivered to keyboard listeners. The device back key and Escape share code 6; no other code is 6.
enum class KeyCode : int {
    NONE = 0,
    BACK = 6,
    ESCAPE = 6,
    BACKSPACE = 7,
    TAB = 8,
    ENTER = 35,
    SPACE = 59,
    LEFT_ARROW = 26,
    RIGHT_ARROW = 27,
    UP_ARROW = 28,
    DOWN_ARROW = 29,
    MENU = 15,
};

}  // namespace engine
