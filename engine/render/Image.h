#pragma once
// Decoded pictures (RGBA, 8 bits per channel, rows top to bottom) and cheap header probes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

enum class ImageFormat { Unknown, PNG, JPEG };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

// Reads the pixel size from a PNG IHDR or a JPEG SOF segment without decoding. False for anything else.
bool readImageHeader(const unsigned char* bytes, std::size_t size, ImageHeader& header);

class Image : public Ref {
public:
    static Image* create() { return createAndInit<Image>(); }
    bool init() { return true; }

    // Decodes PNG or JPEG bytes (SDL_image); false for malformed data. The name is used only in log lines.
    bool initWithImageData(const unsigned char* bytes, std::size_t size, const std::string& name = "");
    bool initWithImageFile(const std::string& path);
    // Takes ready RGBA pixels (width * height * 4 bytes).
    bool initWithRawData(std::vector<uint8_t> rgba, int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getData() const { return _pixels; }
    std::vector<uint8_t>& data() { return _pixels; }
    // Pixel at (x, y) counted from the top-left corner; transparent black outside.
    Color4B getPixel(int x, int y) const;
    // Writes a PNG file; false (logged) on failure.
    bool saveToPNG(const std::string& path) const;

private:
    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
