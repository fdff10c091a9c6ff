#pragma once
// Pictures known to the renderers. A texture made from a file knows only the size read from the file's header;
// a renderer that draws pixels decodes the file when a frame first shows it, keeps only its own device copy and
// lets that go again once no frame has shown it for a while. A texture made from a decoded image holds it until
// a renderer takes it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888 };

    Texture2D();
    ~Texture2D() override;
    // A texture of a known size whose pixels live elsewhere (a header probe, a render target).
    bool initWithSize(int pixelsWide, int pixelsHigh);
    // Takes the decoded picture (retained until the renderer uploads it).
    bool initWithImage(Image* image);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    // Full path of the file it came from ("" for generated textures): a renderer decodes it from there.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }
    // Unique for the whole run, never reused: renderers key their own copies by it.
    uint64_t getId() const { return _id; }

    // Decoded pixels waiting for upload (nullptr headless or once taken).
    Image* getImage() const { return _image; }
    void dropImage();

    // The renderer that keeps device copies is told when a texture goes away.
    static void setDestroyObserver(std::function<void(uint64_t id)> observer);

private:
    int _width = 0;
    int _height = 0;
    std::string _path;
    uint64_t _id;
    Image* _image = nullptr;
};

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The shared texture for a picture file (resolved through the search paths, cached by full path);
    // nullptr and one log line naming the file when it is missing or not a PNG / JPEG picture.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    std::size_t count() const { return _textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();
    std::map<std::string, Texture2D*> _textures;  // retained
};

}  // namespace engine
