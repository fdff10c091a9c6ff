#pragma once
// The application object of the game: launches it (GL view, frame rate, platform, layout class with its design
// size, search paths and sprite sheets, back key, the one scene with the loading view) and handles background
// and foreground.
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Types.h"

extern const float scrAspectHd;
extern const float scrAspectAndHd;
extern const float srcAspectFireMax11;
extern const float scrAspectMsd;
extern const float scrAspectSsd;

// x rounded to two decimals the way the layout choice needs it.
float CalculateRoundValue(float x);

// The layout class a frame size selects: its asset folder and the sprite sheets it loads (Spritesheet-0.plist up
// to Spritesheet-<sheets - 1>.plist). The desktop program checks those sheets before the game starts.
struct LayoutClass {
    const char* folder;
    int sheets;
};
LayoutClass LayoutClassForFrame(const engine::Size& frameSize);

class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Chooses the layout class from the frame size, sets the design resolution, the search paths and the
    // content scale, and loads the class's sprite sheets.
    void StartAssetLoading(const engine::Size& frameSize);
    void LoadHDAssets(const std::vector<std::string>& searchPaths);
    void LoadSDAssets(const std::vector<std::string>& searchPaths);
    void LoadMSDAssets(const std::vector<std::string>& searchPaths);
    void LoadSSDAssets(const std::vector<std::string>& searchPaths);
};
