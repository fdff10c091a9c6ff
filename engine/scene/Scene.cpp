#include "engine/scene/Scene.h"

#include "engine/base/Director.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace {
// Window-sized content, anchor in the middle but ignored for position.
void fillWindow(Node& node) {
    node.setContentSize(Director::getInstance()->getWinSize());
    node.setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node.ignoreAnchorPointForPosition(true);
}
}  // namespace

Scene* Scene::create() { return createAndInit<Scene>(); }

bool Scene::init() {
    fillWindow(*this);
    return true;
}

Layer* Layer::create() { return createAndInit<Layer>(); }

bool Layer::init() {
    fillWindow(*this);
    return true;
}

}  // namespace engine
