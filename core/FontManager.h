#pragma once
// The two font files of the game, its default font size and three text colours, so that screens do not spell
// them out.
#include <string>

#include "engine/base/Types.h"

class FontManager {
public:
    static FontManager* getInstance();
    static void destroyInstance();
    void Initialize() {}

    static std::string getGridFontName() { return "fonts/arial.ttf"; }
    static std::string getFontName() { return "fonts/Marker Felt.ttf"; }
    static int getFontSize() { return 40; }
    static engine::Color3B getFontColor() { return engine::Color3B(0, 0, 0); }
    static engine::Color3B getFontLetterSelectColor() { return engine::Color3B(253, 245, 166); }
    static engine::Color3B getBrownFontColor() { return engine::Color3B(165, 115, 42); }

private:
    FontManager() = default;
    static FontManager* ptrInstance;
};
