#pragma once
#include "engine/scene/Node.h"

namespace engine {

// A window-sized container: anchor (0.5, 0.5) ignored for position, so it scales about the window centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
