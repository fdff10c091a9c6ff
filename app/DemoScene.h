#pragma once
// The test scene the desktop program shows until the game's application exists: sprites, labels, a button,
// a slider and a particle system. It writes its few pictures into the writable directory at start.
#include "engine/scene/Scene.h"

namespace lexavine {

// Design size the scene is laid out for.
constexpr float kDemoWidth = 1080, kDemoHeight = 1920;

engine::Scene* createDemoScene();

}  // namespace lexavine
