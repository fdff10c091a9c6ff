/*
 * Records drawing between begin() and end() into a private list, then has the renderer play that
 * list into a texture. While recording, the list sits on the DrawList target stack, so each
 * effective begin() needs its end(). Showing the result is a separate step: visit() draws an owned
 * sprite that wraps the texture.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {
Color4B toColor(float r, float g, float b, float a) {
    auto c = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {c(r), c(g), c(b), c(a)};
}
}  // namespace

RenderTexture::~RenderTexture() {
    // Destroyed while recording: the target stack must not keep a pointer to the list that dies
    // with this object.
    if (_active) DrawList::popTarget();
    if (_sprite) _sprite->release();
    if (_texture) _texture->release();
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    auto* node = new (std::nothrow) RenderTexture();
    if (node && node->initWithWidthAndHeight(width, height, format))
        return static_cast<RenderTexture*>(node->autorelease());
    delete node;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat) {
    if (!Node::init()) return false;
    auto* texture = new Texture2D();
    if (!texture->initWithSize(width, height)) {
        logWithTag(LogLevel::Error, "render", "render texture of bad size %dx%d", width, height);
        texture->release();
        return false;
    }
    _texture = texture;
    _sprite = Sprite::createWithTexture(texture);
    _sprite->retain();
    _sprite->setFlippedY(true);
    _sprite->setPosition(float(width) / 2, float(height) / 2);  // covers the node's content box
    setContentSize(texture->getContentSize());
    if (Renderer* renderer = Renderer::current()) renderer->clearTexture(_texture, Color4B(0, 0, 0, 0));
    return true;
}

void RenderTexture::begin() {
    // A second begin() while recording is ignored, so what was recorded so far survives and the
    // target is pushed once.
    if (_active) return;
    _list.clear();
    _clear = false;
    _active = true;
    DrawList::pushTarget(&_list);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Set after begin(), which resets the flag. The clear itself happens in end(), before the
    // recorded quads are drawn.
    _clear = true;
    _clearColor = toColor(r, g, b, a);
}

void RenderTexture::end() {
    if (!_active) return;
    _active = false;
    DrawList::popTarget();
    if (Renderer* renderer = Renderer::current()) renderer->renderToTexture(_texture, _list, _clear ? &_clearColor : nullptr);
    _list.clear();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (Renderer* renderer = Renderer::current()) renderer->clearTexture(_texture, toColor(r, g, b, a));
}

void RenderTexture::visit(DrawList& list, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    Node::visit(list, parentTransform);
    // The sprite is not added as a child, so it has to be visited here, with the transform that a
    // child would get.
    _sprite->visit(list, parentTransform.concat(getNodeToParentTransform()));
}

}  // namespace engine
