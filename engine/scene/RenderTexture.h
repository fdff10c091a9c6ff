#pragma once
// A texture drawn into at the call: node->visit() between begin() and end() draws that subtree with the node's
// own transform from the texture's lower-left corner (1 unit = 1 pixel; the parent transform is ignored).
// The texture holds the picture mirrored vertically relative to how a sprite shows a texture: getSprite() is
// flipped and shows it upright; a new sprite of getSprite()->getTexture() shows it upside down.
// Headless there are no pixels, only the size.
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class RenderTexture : public Node {
public:
    RenderTexture() = default;
    ~RenderTexture() override;
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888);
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the texture at once.
    void clear(float r, float g, float b, float a);
    Sprite* getSprite() const { return _sprite; }

    void visit(DrawList& list, const AffineTransform& parentTransform) override;

private:
    Texture2D* _texture = nullptr;  // retained
    Sprite* _sprite = nullptr;      // retained; drawn over the content box
    DrawList _list;
    bool _active = false;
    bool _clear = false;
    Color4B _clearColor;
};

}  // namespace engine
