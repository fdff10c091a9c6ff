/*
 * Builds reference-counted texture regions from sprite sheet plists and keeps them by name.
 * Loading a sheet parses every entry into a temporary list first and fills the cache only once all
 * of them are good, so a malformed entry leaves the cache as it was. References run in a chain:
 * the cache holds its frames and each frame holds its texture, so dropping a name can free both.
 */
#include "engine/render/SpriteFrame.h"

#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {
constexpr const char* kTag = "sprites";
SpriteFrameCache* g_frames = nullptr;

// Numbers of "{{x,y},{w,h}}" / "{w,h}" in order; false when the text holds anything else.
bool parseNumbers(const std::string& text, std::size_t count, float* out) {
    // Serves as write index and as count, so the test against count before each store keeps out in
    // bounds. "{{2,3},{10,20}}" with count 4 gives 2, 3, 10, 20; a fifth number, a letter or a
    // missing number gives false, possibly with out partly filled.
    std::size_t found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end == p || found == count) return false;
        out[found++] = v;
        p = end;
    }
    return found == count;
}

// The key names under which each format stores the same four facts, so that one parsing loop
// serves both.
struct FrameKeys {
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* sourceSize;
};
constexpr FrameKeys kFormat2{"frame", "offset", "rotated", "sourceSize"};
constexpr FrameKeys kFormat3{"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"};

const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
}  // namespace

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return createAndInit<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    // Checked before the retain, so a refused frame holds no texture and its destructor has
    // nothing to release.
    if (!texture || rect.size.width < 0 || rect.size.height < 0) return false;
    texture->retain();
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    // Both sides must be positive for the given size to count. A 30 x 40 rect with original size 0
    // x 0 therefore reports 30 x 40.
    _originalSize = originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size;
    return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    hookRenderModule();
    if (!g_frames) g_frames = new SpriteFrameCache();
    return g_frames;
}

void SpriteFrameCache::destroyInstance() {
    // Deleting releases the cached frames through the destructor. Clearing the pointer lets the
    // next getInstance() start an empty cache; cache pointers obtained earlier are no longer
    // valid.
    delete g_frames;
    g_frames = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    auto* files = FileUtils::getInstance();
    ValueMap root = files->getValueMapFromFile(plist);  // logs when missing or malformed
    if (root.empty()) return false;
    const Value* framesValue = find(root, "frames");
    if (!framesValue || framesValue->getType() != Value::Type::Map) {
        logWithTag(LogLevel::Error, kTag, "sprite sheet %s has no frames", plist.c_str());
        return false;
    }
    const Value* metadata = find(root, "metadata");
    // Used when the sheet has no metadata or its metadata names no format.
    int format = 2;
    std::string textureName;
    if (metadata) {
        const ValueMap& meta = metadata->asValueMap();
        if (const Value* f = find(meta, "format")) format = f->asInt();
        if (const Value* t = find(meta, "textureFileName")) textureName = t->asString();
    }
    if (format != 2 && format != 3) {
        logWithTag(LogLevel::Error, kTag, "sprite sheet %s has unsupported format %d", plist.c_str(), format);
        return false;
    }
    std::string fullPlist = files->fullPathForFilename(plist);
    // Derives the name from the plist: "ui/icons.plist" gives "icons.png". The directory is cut
    // off because the plist's resolved directory is put in front below.
    if (textureName.empty()) {
        auto dot = plist.rfind('.');
        textureName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
        auto slash = textureName.rfind('/');
        if (slash != std::string::npos) textureName = textureName.substr(slash + 1);
    }
    std::string beside = directoryOf(fullPlist) + textureName;
    Texture2D* texture =
        TextureCache::getInstance()->addImage(files->isFileExist(beside) ? beside : textureName);
    if (!texture) return false;

    const FrameKeys& keys = format == 3 ? kFormat3 : kFormat2;
    // Each entry carries the reference from its new, which both the failing and the successful way
    // out must release.
    std::vector<std::pair<std::string, SpriteFrame*>> parsed;
    for (const auto& entry : framesValue->asValueMap()) {
        const ValueMap& dict = entry.second.asValueMap();
        const Value* rectValue = find(dict, keys.rect);
        const Value* offsetValue = find(dict, keys.offset);
        const Value* rotatedValue = find(dict, keys.rotated);
        const Value* sizeValue = find(dict, keys.sourceSize);
        float r[4], o[2] = {0, 0}, s[2] = {0, 0};
        // The rect is required; offset and source size may be absent but must parse when present.
        // The order matters, as r is read only after parseNumbers has filled it. Refusing negative
        // sizes here matches the check in init, so the init call below cannot fail and its result
        // is not tested.
        bool ok = rectValue && parseNumbers(rectValue->asString(), 4, r) && r[2] >= 0 && r[3] >= 0 &&
                  (!offsetValue || parseNumbers(offsetValue->asString(), 2, o)) &&
                  (!sizeValue || parseNumbers(sizeValue->asString(), 2, s));
        if (!ok) {
            logWithTag(LogLevel::Error, kTag, "sprite sheet %s: malformed frame %s", plist.c_str(), entry.first.c_str());
            for (auto& p : parsed) p.second->release();
            return false;
        }
        auto* frame = new SpriteFrame();
        frame->init(texture, Rect(r[0], r[1], r[2], r[3]), rotatedValue && rotatedValue->asBool(), Vec2(o[0], o[1]),
                    Size(s[0], s[1]));
        parsed.emplace_back(entry.first, frame);
    }
    for (auto& p : parsed) {
        // The cache takes its own reference, after which the one from new is given up. A frame
        // turned away because its name is taken got no second reference, so the release frees it.
        addSpriteFrame(p.second, p.first);
        p.second->release();
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    if (_frames.count(name)) {
        logWithTag(LogLevel::Warn, kTag, "sprite frame %s already loaded; keeping the first", name.c_str());
        return;
    }
    frame->retain();
    _frames[name] = frame;
}

// The pointer is borrowed: a caller that keeps it beyond the frame's removal from the cache must
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    // The map is emptied before the first release, so anything that runs while a frame is
    // destroyed finds an empty cache and cannot disturb this loop. A moved-from map has
    // unspecified content, hence the clear().
    auto frames = std::move(_frames);
    _frames.clear();
    for (auto& entry : frames) entry.second->release();
}

}  // namespace engine
