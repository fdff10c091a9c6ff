/*
 * Sets up the engine for a test at launch: it keeps an existing view or makes one, applies the
 * design size and starts an empty scene before calling the test's body, which may therefore use
 * the running scene.
 */
#include "tests/engine/render/RenderTestSupport.h"

#include "engine/base/GLView.h"
#include "engine/scene/Scene.h"

namespace rendertest {

bool LambdaApp::applicationDidFinishLaunching() {
    // An empty body is allowed and leaves just the scene.
    auto* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("test"));
    director->getOpenGLView()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NO_BORDER);
    director->runWithScene(engine::Scene::create());
    if (body) body();
    return true;
}

}  // namespace rendertest
