#pragma once
// What every capture program shares: writing the current frame to a file, and a main that runs the game's
// application subclass offscreen with the desktop program's options (the build's resources when none given).
#include <cstdio>
#include <string>

#include "core/BaseView.h"
#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/render/Capture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "services/ConsentPopupView.h"

namespace capturetool {

// Writes the next rendered frame to the writable folder; says where, or that it failed.
inline void capture(const char* file) {
    engine::utils::captureScreen(
        [](bool ok, const std::string& path) { std::printf("%s %s\n", ok ? "wrote" : "failed", path.c_str()); },
        file);
}

// A node in the running scene that carries a program's timed steps.
inline engine::Node* addStepsNode() {
    engine::Node* steps = engine::Node::create();
    engine::Director::getInstance()->getRunningScene()->addChild(steps);
    return steps;
}

// App as a player who has answered the first-install notice: the notice that the menu opens on a fresh folder is
// answered with OK as soon as it shows, so the pictures show the screens and not the notice. Only that first
// notice is answered; one the program opens itself later stays.
template <class App>
class AnsweredApplication : public App {
public:
    bool applicationDidFinishLaunching() override {
        if (!App::applicationDidFinishLaunching()) return false;
        engine::Node* watcher = addStepsNode();
        watcher->schedule([watcher](float) {
            auto* notice = dynamic_cast<ConsentPopupView*>(ViewManager::GetInstance()->GetCurrentPopup());
            if (!notice) return;
            notice->menuCallbackEmail(nullptr);
            watcher->unschedule("consent");
        }, "consent");
        return true;
    }
};

template <class App>
int runCapture(int argc, char** argv, const char* program, const char* resources) {
    engine::RunOptions options;
    std::string error;
    if (!engine::RunOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 2;
    }
    if (options.resourceRoot.empty()) options.resourceRoot = resources;
    engine::sdl::install();
    AnsweredApplication<App> app;
    return app.run(options);
}

// The game, launched as usual, with a node on its scene that the tool schedules its steps on.
class StepsApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = engine::Node::create();
        engine::Director::getInstance()->getRunningScene()->addChild(steps);
        scheduleSteps(steps);
        return true;
    }

protected:
    virtual void scheduleSteps(engine::Node* steps) = 0;
};

// Runs App (a GameApplication that schedules its captures) on this build's resources by default.
template <class App>
int run(const char* name, int argc, char** argv) {
    return runCapture<App>(argc, argv, name, LEXAVINE_RESOURCES_BUILD_DIR);
}

}  // namespace capturetool
