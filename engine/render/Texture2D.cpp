/*
 * Gives each picture a process-wide id and keeps one shared texture per file, keyed by resolved
 * full path. The cache resolves a name, reads the file's bytes and parses just enough to learn the
 * size, so a cached texture starts with a path and dimensions but no pixels. Textures built from a
 * decoded image hold a reference to it until dropImage. When a texture dies, its id goes to a
 * single global observer, which lets device copies keyed by that id be freed.
 */
#include "engine/render/Texture2D.h"

#include <atomic>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
// Allocated once and never deleted, so a texture destroyed during static teardown still finds a
// live function object to test and call.
std::function<void(uint64_t)>& destroyObserver() {
    static auto* observer = new std::function<void(uint64_t)>();
    return *observer;
}
TextureCache* g_cache = nullptr;
}  // namespace

Texture2D::Texture2D() : _id(g_nextTextureId++) {}

Texture2D::~Texture2D() {
    // The observer may still draw this picture (a frame kept for drawing later), so it runs while it is whole.
    if (destroyObserver()) destroyObserver()(_id);
    dropImage();
}

bool Texture2D::initWithSize(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    _width = pixelsWide;
    _height = pixelsHigh;
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !initWithSize(image->getWidth(), image->getHeight())) return false;
    // Retained before the old image is dropped: passing the image already held would otherwise
    // release it, perhaps for the last time, before it is stored again.
    image->retain();
    dropImage();
    _image = image;
    return true;
}

void Texture2D::dropImage() {
    if (_image) _image->release();
    _image = nullptr;
}

void Texture2D::setDestroyObserver(std::function<void(uint64_t)> observer) { destroyObserver() = std::move(observer); }

TextureCache* TextureCache::getInstance() {
    hookRenderModule();
    if (!g_cache) g_cache = new TextureCache();
    return g_cache;
}

void TextureCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& path) {
    auto* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (!full.empty()) {
        auto it = _textures.find(full);
        if (it != _textures.end()) return it->second;
    }
    std::vector<unsigned char> bytes;
    if (!files->readFile(path, bytes)) return nullptr;  // FileUtils named the missing file
    // Only the header is read here: loading a sheet costs no pixels until a frame draws one of its pictures.
    auto* texture = new Texture2D();
    ImageHeader header;
    bool ok = readImageHeader(bytes.data(), bytes.size(), header) && texture->initWithSize(header.width, header.height);
    if (!ok) {
        logWithTag(LogLevel::Error, "image", "not a PNG or JPEG picture: %s", path.c_str());
        texture->release();
        return nullptr;
    }
    texture->setPath(full);
    // The map takes over the reference from new, so callers get a borrowed pointer and must retain
    // it to outlive removal from the cache.
    _textures[full] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = _textures.find(path);
    if (it == _textures.end()) it = _textures.find(FileUtils::getInstance()->fullPathForFilename(path));
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    // Searches by pointer because the key is not known here. Null matches no entry, which makes
    // removing an unknown key do nothing.
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) { removeTexture(getTextureForKey(path)); }

void TextureCache::removeAllTextures() {
    // Emptied before the releases, since a release can run the destroy observer, which must not
    // meet a map that is being walked.
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& entry : textures) entry.second->release();
}

}  // namespace engine
