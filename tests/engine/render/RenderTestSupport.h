#pragma once
// Shared helpers of the render tests: a scratch directory, pictures made at test time, the test font.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"

namespace rendertest {

inline const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A fresh directory under the system temp dir, removed with the object.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexavine-render-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern + "/" : "";
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + name; }
};

// Writes a PNG whose pixel (x, y) from the top-left is colour(x, y).
inline bool writePng(const std::string& path, int w, int h, const std::function<engine::Color4B(int, int)>& colour) {
    std::vector<uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = colour(x, y);
            uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    engine::Image image;
    return image.initWithRawData(std::move(px), w, h) && image.saveToPNG(path);
}

inline bool writeSolidPng(const std::string& path, int w, int h, engine::Color4B c) {
    return writePng(path, w, h, [c](int, int) { return c; });
}

// A picture without transparency, as our backgrounds are: a JPEG of one colour (within a step or two of it).
inline bool writeSolidJpeg(const std::string& path, int w, int h, engine::Color4B c) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, c.r, c.g, c.b));
    const bool saved = IMG_SaveJPG(surface, path.c_str(), 100) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

// An application whose launch runs `body` after making the view and running an empty scene.
class LambdaApp : public engine::Application {
public:
    std::function<void()> body;
    engine::Size design{200, 200};
    bool applicationDidFinishLaunching() override;
};

}  // namespace rendertest
