#include "engine/render/picture_file.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/read_file.hpp"

namespace engine::render {

namespace {

// The largest picture file read: the game's largest is a few MiB.
constexpr size_t maxFileBytes = 64 * 1024 * 1024;

long be16(const std::string& b, size_t at) {
    return static_cast<long>(static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]));
}
long be32(const std::string& b, size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }

// A start-of-frame marker: the baseline, progressive and lossless kinds
// (0xC4, 0xC8 and 0xCC are other tables).
bool startOfFrame(unsigned char m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

}  // namespace

PictureHeader readPictureHeader(const std::string& b) {
    PictureHeader h;
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0) {
        h.kind = PictureHeader::Kind::Png;
        // The first chunk is the header: its length, "IHDR", width, height.
        if (b.compare(12, 4, "IHDR") == 0) {
            h.width = be32(b, 16);
            h.height = be32(b, 20);
        }
        return h;
    }
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
        h.kind = PictureHeader::Kind::Jpeg;
        // Segments up to the frame's: marker, length (counting itself), content.
        size_t at = 2;
        while (at + 1 < b.size()) {
            if (static_cast<unsigned char>(b[at]) != 0xFF) break;  // not a marker: damaged
            unsigned char m = static_cast<unsigned char>(b[at + 1]);
            if (m == 0xFF) {  // fill byte
                ++at;
                continue;
            }
            if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // no length
                at += 2;
                continue;
            }
            if (m == 0xD9 || m == 0xDA) break;  // the end, or the scan, before any frame
            if (at + 4 > b.size()) break;
            long len = be16(b, at + 2);
            if (len < 2) break;
            if (startOfFrame(m)) {
                if (at + 9 <= b.size()) {
                    h.height = be16(b, at + 5);
                    h.width = be16(b, at + 7);
                }
                break;
            }
            at += 2 + static_cast<size_t>(len);
        }
    }
    return h;
}

SDL_Surface* decodePicture(const std::string& file, std::string& why) {
    FileText f = readWholeFile(file, maxFileBytes, true);
    if (!f.ok()) {
        why = f.status == FileText::Status::Unreadable ? "cannot be read" : f.why;
        return nullptr;
    }
    PictureHeader h = readPictureHeader(f.text);
    if (h.kind == PictureHeader::Kind::Unknown) {
        why = "is not a PNG or JPEG picture";
        return nullptr;
    }
    if (h.width <= 0 || h.height <= 0) {
        why = "cannot be read (its header gives no size)";
        return nullptr;
    }
    if (h.width > PictureLimits::side || h.height > PictureLimits::side || h.width * h.height > PictureLimits::pixels) {
        why = "is " + std::to_string(h.width) + " x " + std::to_string(h.height) +
              " pixels, larger than a picture of the game can be";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(f.text.data(), static_cast<int>(f.text.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) why = "cannot be read";
    return s;
}

}  // namespace engine::render
