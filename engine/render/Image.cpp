/*
 * Recognises PNG and JPEG data by its header, decodes it to RGBA bytes and writes such pixels back
 * out as PNG. Loading a file runs from initWithImageFile() through initWithImageData() to
 * decodePictureToSurface(), which probes the header first and later checks the decoded size
 * against it. decodePngInto() is a separate path that lets libpng write straight into memory the
 * caller supplies. An Image changes its pixels and size together and only on success, so a failed
 * init leaves the earlier picture in place.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/render/ImageDecode.h"

namespace engine {
namespace {
// Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed int.
// 00 00 01 2C gives 300.
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
int be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

bool readPngHeader(const unsigned char* b, std::size_t n, ImageHeader& h) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature takes 8 bytes, the chunk length 4 and the type 4, so width starts at 16 and
    // height at 20; 24 bytes cover both.
    if (n < 24 || std::memcmp(b, signature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    uint32_t w = be32(b + 16), hgt = be32(b + 20);
    // The upper limit keeps the casts to int below from turning negative.
    if (w == 0 || hgt == 0 || w > 0x7fffffff || hgt > 0x7fffffff) return false;
    h = {ImageFormat::PNG, int(w), int(hgt)};
    return true;
}

bool isJpegFrameMarker(unsigned char m) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks from segment to segment until a frame header gives the size. With FF E0 at offset 2 and a
// length of 16, i goes to 4 and then to 20, where the next FF must stand.
bool readJpegHeader(const unsigned char* b, std::size_t n, ImageHeader& h) {
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    std::size_t i = 2;
    while (i + 1 < n) {
        if (b[i] != 0xFF) return false;
        unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            // One step only, so the second FF is read again as the possible start of a marker.
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan before any frame header
        if (i + 2 > n) return false;
        int length = be16(b + i);
        // The length counts its own two bytes, so less than 2 is malformed, and the whole segment
        // must lie inside the data.
        if (length < 2 || i + std::size_t(length) > n) return false;
        if (isJpegFrameMarker(marker)) {
            // Length (2), precision (1), height (2) and width (2) make 7 bytes. Height comes
            // first: 01 E0 02 80 is 480 high and 640 wide.
            if (length < 7) return false;
            int height = be16(b + i + 3), width = be16(b + i + 5);
            if (width == 0 || height == 0) return false;
            h = {ImageFormat::JPEG, width, height};
            return true;
        }
        i += std::size_t(length);
    }
    return false;
}
}  // namespace

// The header is written only on success, so a caller's values survive a false return.
bool readImageHeader(const unsigned char* bytes, std::size_t size, ImageHeader& header) {
    if (!bytes) return false;
    return readPngHeader(bytes, size, header) || readJpegHeader(bytes, size, header);
}

SDL_Surface* decodePictureToSurface(const unsigned char* bytes, std::size_t size, const std::string& name) {
    ImageHeader header;
    if (!readImageHeader(bytes, size, header)) {
        logWithTag(LogLevel::Error, "image", "not a PNG or JPEG picture: %s", name.c_str());
        return nullptr;
    }
    // Only the decoder of the format the header names: the library's own detection would hand a body of
    // another kind (SVG text behind a JPEG header, say) to that kind's decoder.
    SDL_RWops* rw = size <= std::size_t(INT_MAX) ? SDL_RWFromConstMem(bytes, int(size)) : nullptr;
    SDL_Surface* loaded = nullptr;
    // Data too large for SDL's int size leaves rw null and ends in the error path below. The
    // loaders do not close the stream, so it is closed here.
    if (rw) {
        loaded = header.format == ImageFormat::PNG ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        SDL_RWclose(rw);
    }
    // Most sheets decode as RGBA already; only other layouts pay for a converted second copy.
    SDL_Surface* rgba = loaded;
    if (loaded && loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    // A failed load or conversion arrives here as null. A size other than the header's is refused
    // too, as callers may have relied on the probed size.
    if (!rgba || rgba->w != header.width || rgba->h != header.height) {
        logWithTag(LogLevel::Error, "image", "cannot decode picture %s: %s", name.c_str(), SDL_GetError());
        if (rgba) SDL_FreeSurface(rgba);
        return nullptr;
    }
    return rgba;
}

bool decodePngInto(const unsigned char* bytes, std::size_t size, int width, int height, void* pixels, int pitch,
                   const std::string& name) {
    // libpng requires the structure zeroed and its version set before the read begins.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_memory(&image, bytes, size) != 0;
    // Checked before any pixel is written: finish_read fills rows by the picture's own size, and a
    // larger one would run past the caller's buffer.
    if (ok && (int(image.width) != width || int(image.height) != height)) {
        logWithTag(LogLevel::Error, "image", "picture %s is %ux%u, not %dx%d", name.c_str(), image.width,
                   image.height, width, height);
        png_image_free(&image);
        return false;
    }
    if (ok) {
        image.format = PNG_FORMAT_RGBA;
        // The stride counts components, which are one byte each in this format, so the pitch in
        // bytes can be passed unchanged. A failure here may leave some rows already written.
        ok = png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) != 0;
    }
    if (!ok) logWithTag(LogLevel::Error, "image", "cannot decode picture %s: %s", name.c_str(), image.message);
    png_image_free(&image);
    return ok;
}

bool Image::initWithImageData(const unsigned char* bytes, std::size_t size, const std::string& name) {
    SDL_Surface* rgba = decodePictureToSurface(bytes, size, name);
    if (!rgba) return false;
    _width = rgba->w;
    _height = rgba->h;
    _pixels.resize(std::size_t(_width) * _height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while _pixels has
    // no padding between rows.
    for (int y = 0; y < _height; ++y)
        std::memcpy(&_pixels[std::size_t(y) * _width * 4], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    std::size_t(_width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logWithTag(LogLevel::Error, "image", "picture file not found: %s", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return initWithImageData(bytes.data(), bytes.size(), path);
}

// The size must match exactly: 2 x 3 pixels need 24 bytes. Multiplying as size_t keeps large sizes
// from overflowing int.
bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4) return false;
    _pixels = std::move(rgba);
    _width = width;
    _height = height;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    // Relies on _pixels holding width * height * 4 bytes, so code that writes through data() must
    // not shrink it. In a picture 10 wide, (3, 2) starts at byte 92.
    const uint8_t* p = &_pixels[(std::size_t(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Image::saveToPNG(const std::string& path) const {
    if (_width <= 0 || _height <= 0) {
        logWithTag(LogLevel::Error, "image", "no picture to write to %s", path.c_str());
        return false;
    }
    // The surface borrows _pixels instead of copying them, and freeing it leaves them alone. The
    // const_cast is there because SDL takes a mutable pointer; saving just reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_pixels.data()), _width, _height,
                                                              32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) logWithTag(LogLevel::Error, "image", "cannot write PNG %s: %s", path.c_str(), SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
