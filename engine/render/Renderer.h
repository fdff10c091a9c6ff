#pragma once
// What the drawing backends provide beyond GLView::render: drawing into render textures and reading the last
// frame back. Headless there is no renderer: render textures keep only their size and captures are blank.
#include <string>

#include "engine/base/Types.h"

namespace engine {

class DrawList;
class Image;
class Texture2D;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the list into the texture (1 unit = 1 pixel from its lower-left corner, stored with row 0 at the
    // bottom); clears it first when `clear` is given.
    virtual void renderToTexture(Texture2D* target, const DrawList& list, const Color4B* clear) = 0;
    // Clears the texture to the colour.
    virtual void clearTexture(Texture2D* target, const Color4B& color) = 0;
    // The pixels of the last frame drawn, at frame size; false when there is none.
    virtual bool readFrame(Image& out) = 0;
    // Writes the last frame drawn as a PNG file; false (logged) when there is none or it cannot be written.
    virtual bool writeFrame(const std::string& path);

    // The renderer of the current view (nullptr headless).
    static Renderer* current();
    static void setCurrent(Renderer* renderer);
};

}  // namespace engine
