/*
 * Draws a rectangle of a texture as one quad, placed inside a content box that may be larger when
 * the picture was trimmed. The creation paths end in assignTexture() or assignFrame(), except for
 * the plain create(), which starts without a picture. Both go through setTextureRect() to keep
 * rectangle, rotation, offset and content size consistent. The sprite holds counted references to
 * its texture, the frame it was given and a frame it made itself on request.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
// Retains before releasing, so assigning the value already held is harmless even when the slot
// owns its last reference. Passing nullptr just empties the slot.
template <class T>
void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}
// Shared path of the factories: a sprite whose init function succeeds is handed out autoreleased,
// a failed one is deleted at once and nullptr returned.
template <class Init>
Sprite* build(Init init) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && init(sprite)) return static_cast<Sprite*>(sprite->autorelease());
    delete sprite;
    return nullptr;
}
}  // namespace

Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Sprite::~Sprite() {
    assignRetained<Texture2D>(_texture, nullptr);
    assignRetained<SpriteFrame>(_frame, nullptr);
    assignRetained<SpriteFrame>(_madeFrame, nullptr);
}

Sprite* Sprite::create() { return createAndInit<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return build([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return build([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return build([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return texture ? createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return build([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);  // logs a missing or bad picture
    return texture && initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !Node::init()) return false;
    assignTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Node::init()) return false;
    assignFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logWithTag(LogLevel::Error, "sprites", "sprite frame not found: %s", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

void Sprite::assignTexture(Texture2D* texture) {
    assignRetained(_texture, texture);
    // A frame made by getSpriteFrame() describes the old texture, so it cannot outlive the change.
    assignRetained<SpriteFrame>(_madeFrame, nullptr);
}

// Takes everything from the frame: texture, rectangle, rotation and untrimmed size.
void Sprite::assignFrame(SpriteFrame* frame) {
    assignRetained(_frame, frame);
    assignTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    const Size& original = frame->getOriginalSize();
    const Rect& rect = frame->getRect();
    // Has to follow setTextureRect(), which zeroes the offset. It is the lower-left corner of the
    // trimmed picture in the untrimmed box: the centring margin plus the frame's own offset. An
    // original of 100x80 with a 60x40 rectangle and offset (5, -10) gives (20 + 5, 20 - 10) = (25,
    // 10).
    _frameOffset = Vec2((original.width - rect.size.width) / 2 + frame->getOffset().x,
                        (original.height - rect.size.height) / 2 + frame->getOffset().y);
}

void Sprite::setTexture(const std::string& file) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(file)) setTexture(texture);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) return;
    // A plain texture replaces the frame, so getSpriteFrame() must no longer return the old one.
    // The whole picture becomes the rectangle.
    assignRetained<SpriteFrame>(_frame, nullptr);
    assignTexture(texture);
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The content size is the untrimmed size, so anchor and layout do not shift between frames trimmed
// differently. The rectangle keeps the picture's upright width and height even when it is stored
// rotated.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rotated = rotated;
    _frameOffset = Vec2::ZERO;
    assignRetained<SpriteFrame>(_madeFrame, nullptr);
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame && frame != _frame) assignFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logWithTag(LogLevel::Error, "sprites", "sprite frame not found: %s", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Prefers the frame that was assigned. Otherwise one is built from the current texture and
// rectangle on first request and kept until either changes; without a texture the result is
// nullptr.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (_frame) return _frame;
    if (!_madeFrame && _texture) {
        _madeFrame = SpriteFrame::createWithTexture(_texture, _rect, _rotated, Vec2::ZERO, getContentSize());
        if (_madeFrame) _madeFrame->retain();
    }
    return _madeFrame;
}

void Sprite::draw(DrawList& list, const AffineTransform& transform) {
    float w = _rect.size.width, h = _rect.size.height;
    if (w <= 0 || h <= 0) return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (color.a == 0) return;
    // Picture corners in node space: bottom-left, bottom-right, top-left, top-right.
    float x0 = _frameOffset.x, y0 = _frameOffset.y;
    Vec2 corners[4] = {{x0, y0}, {x0 + w, y0}, {x0, y0 + h}, {x0 + w, y0 + h}};
    // Texture coordinates of the same corners (top-left origin). A rotated frame is stored turned clockwise:
    // the picture's top-left sits at the stored region's top-right.
    Vec2 uv[4];
    if (_texture) {
        float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
        float x = _rect.origin.x, y = _rect.origin.y;
        // The stored region is h wide and w tall. With origin (10, 20), w 30 and h 40 it spans x
        // 10 to 50 and y 20 to 50; the picture's bottom-left is at (10, 20) and its top-left at
        // (50, 20).
        if (_rotated) {
            uv[0] = {x / tw, y / th};
            uv[1] = {x / tw, (y + w) / th};
            uv[2] = {(x + h) / tw, y / th};
            uv[3] = {(x + h) / tw, (y + w) / th};
        } else {
            uv[0] = {x / tw, (y + h) / th};
            uv[1] = {(x + w) / tw, (y + h) / th};
            uv[2] = {x / tw, y / th};
            uv[3] = {(x + w) / tw, y / th};
        }
        // Flips swap texture coordinates and leave the corners in place. Coming after the rotation
        // is resolved, they mirror the picture as shown, however it is stored.
        if (_flippedX) {
            std::swap(uv[0], uv[1]);
            std::swap(uv[2], uv[3]);
        }
        if (_flippedY) {
            std::swap(uv[0], uv[2]);
            std::swap(uv[1], uv[3]);
        }
    }
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {transform.apply(corners[i]), color, uv[i]};
    list.addQuad(_texture, _blend, quad);
}

}  // namespace engine
