#pragma once
// Decoding into an SDL surface, for the engine's own SDL code (the renderer uploads from it without a copy).
#include <cstddef>
#include <string>

struct SDL_Surface;

namespace engine {

// PNG or JPEG bytes as an RGBA32 surface the caller frees; nullptr (logged, `name` in the line) when malformed.
SDL_Surface* decodePictureToSurface(const unsigned char* bytes, std::size_t size, const std::string& name);

}  // namespace engine
