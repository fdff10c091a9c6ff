#pragma once
// Decoding into an SDL surface, for the engine's own SDL code (the renderer uploads from it without a copy).
#include <cstddef>
#include <string>

struct SDL_Surface;

namespace engine {

// PNG or JPEG bytes as an RGBA32 surface the caller frees; nullptr (logged, `name` in the line) when malformed.
SDL_Surface* decodePictureToSurface(const unsigned char* bytes, std::size_t size, const std::string& name);

// Decodes PNG bytes of exactly width x height straight into RGBA rows `pitch` bytes apart (a locked texture, so
// the picture never exists twice); false (logged) when malformed or of another size.
bool decodePngInto(const unsigned char* bytes, std::size_t size, int width, int height, void* pixels, int pitch,
                   const std::string& name);

}  // namespace engine
