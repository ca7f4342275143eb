// Picture files, checked before they are decoded: the size a PNG or JPEG
// header claims is read first, and a picture past the limits is never decoded
// (a 1 MB file can claim 16,000 x 16,000 pixels, a gigabyte once decoded).
// Safe to call from any thread. Engine-internal.
#pragma once

#include <string>

struct SDL_Surface;

namespace engine::render {

// A screen's largest picture is 2048 x 1536, twice that on large displays;
// the widest map is 2725 wide. Past these, a file is not one of the game's.
struct PictureLimits {
    static constexpr long side = 8192;
    static constexpr long pixels = 4096L * 4096L;
};

struct PictureHeader {
    enum class Kind { Unknown, Png, Jpeg } kind = Kind::Unknown;
    long width = 0, height = 0;  // 0 when the header does not say
};

// What the first bytes of a file say of it (no decoding).
PictureHeader readPictureHeader(const std::string& bytes);

// Decodes a picture file whose header is within the limits; null with the
// reason ("is 16000 x 16000 pixels, larger than a picture of the game can be")
// otherwise.
SDL_Surface* decodePicture(const std::string& file, std::string& why);

}  // namespace engine::render
