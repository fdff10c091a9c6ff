#pragma once
// A named region of a texture, and the cache of the regions that sprite sheets describe.
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // `rect` is in texture pixels from the top-left corner and has the frame's upright size; a rotated frame
    // occupies rect.height x rect.width in the texture, turned 90 degrees clockwise.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false,
                                          const Vec2& offset = Vec2::ZERO, const Size& originalSize = Size::ZERO);
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    SpriteFrame() = default;
    ~SpriteFrame() override;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    // Centre of the stored rect relative to the centre of the original picture (y up).
    const Vec2& getOffset() const { return _offset; }
    // Size of the whole picture, transparent margins included: what a sprite of this frame measures.
    const Size& getOriginalSize() const { return _originalSize; }

private:
    Texture2D* _texture = nullptr;  // retained
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Reads a sheet plist (formats 2 and 3) through the search paths; its texture is looked up beside the plist,
    // then through the search paths. False and one log line when the plist, its texture or its frames are
    // missing or malformed. A name already present keeps its first frame (warning logged).
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when unknown (no log: callers that need the frame say so).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t count() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    std::map<std::string, SpriteFrame*> _frames;  // retained
};

}  // namespace engine
