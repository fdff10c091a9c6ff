#pragma once
#include "engine/scene/Node.h"

namespace engine {

// The root of the running tree: window-sized content, anchor (0.5, 0.5) ignored for position.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
