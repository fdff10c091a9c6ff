#pragma once
// A picture: a whole texture, a rect of one, or a sprite-sheet frame. Without a texture but with a rect it is a
// solid rectangle in its colour and opacity.
#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;
    static Sprite* create();
    // nullptr (logged) when the picture is missing or malformed.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Shows the whole new picture: the rect and the content size follow it. A missing file keeps the old one.
    virtual void setTexture(const std::string& file);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // Texture pixels from the top-left corner; the content size becomes the rect's size.
    virtual void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rotated; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    // A missing name logs and keeps the current frame.
    void setSpriteFrame(const std::string& name);
    // The frame shown (made from the texture and rect when the sprite was not built from one).
    SpriteFrame* getSpriteFrame() const;

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(DrawList& list, const AffineTransform& transform) override;

private:
    void assignTexture(Texture2D* texture);
    void assignFrame(SpriteFrame* frame);

    Texture2D* _texture = nullptr;     // retained
    SpriteFrame* _frame = nullptr;     // retained when built from a frame
    mutable SpriteFrame* _madeFrame = nullptr;  // retained; getSpriteFrame() of a plain texture sprite
    Rect _rect;
    bool _rotated = false;
    Vec2 _frameOffset;  // offset of the drawn rect inside the untrimmed size (sheet frames)
    bool _flippedX = false, _flippedY = false;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
