#pragma once
// A solid rectangle, window-sized unless told otherwise; the colour's alpha is the layer's opacity.
#include "engine/render/DrawList.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(DrawList& list, const AffineTransform& transform) override;
};

// The solid quad of `size` from the node's origin, tinted `color` (shared with widgets that paint backgrounds).
void drawSolidRect(DrawList& list, const AffineTransform& transform, const Size& size, const Color4B& color);

}  // namespace engine
