/*
 * Converts between PNG or JPEG data and BitmapData, using SDL surfaces as the intermediate form.
 * Decoding reads the dimensions from the header first, checks them against the limits, and then
 * lets SDL_image unpack the pixels. Encoding copies the bitmap into a surface and writes it to a
 * file or, through a small SDL stream, to a string. JPEG output passes through flattened() on the
 * way, while PNG output keeps its alpha. Failures are returned as null, an empty optional or
 * false.
 */
#include "runtime/ImageCodec.h"

#include <cstdint>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/Log.h"

namespace rt {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// SDL_image has no growable memory stream; this one appends to a string.
struct StringSink {
    static Sint64 size(SDL_RWops* rw) { return static_cast<Sint64>(out(rw).size()); }
    // May move past the end without growing the string; the next write fills the gap with zeros. A
    // target before the start returns -1 and leaves the position alone.
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        auto& pos = position(rw);
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? pos : static_cast<Sint64>(out(rw).size());
        if (base + offset < 0) return -1;
        pos = base + offset;
        return pos;
    }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t n) {
        auto& s = out(rw);
        auto& pos = position(rw);
        size_t bytes = size * n;
        // Grows just as far as needed, so earlier bytes can be overwritten: with 10 bytes held and
        // the position at 8, writing 4 gives a length of 12.
        if (s.size() < static_cast<size_t>(pos) + bytes) s.resize(static_cast<size_t>(pos) + bytes);
        std::memcpy(s.data() + pos, data, bytes);
        pos += static_cast<Sint64>(bytes);
        return n;
    }
    static int close(SDL_RWops* rw) {
        // Frees the stream object alone; the string and the position belong to the caller.
        SDL_FreeRW(rw);
        return 0;
    }
    static std::string& out(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }
    static Sint64& position(SDL_RWops* rw) { return *static_cast<Sint64*>(rw->hidden.unknown.data2); }

    // The stream keeps the addresses of both arguments, so they must outlive it.
    static SDL_RWops* open(std::string& s, Sint64& pos) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->size = &StringSink::size;
        rw->seek = &StringSink::seek;
        rw->read = &StringSink::read;
        rw->write = &StringSink::write;
        rw->close = &StringSink::close;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &s;
        rw->hidden.unknown.data2 = &pos;
        return rw;
    }
};

// Our pixels are 0xAARRGGBB words, which is SDL's ARGB8888 on every byte order.
SurfacePtr toSurface(const BitmapData& bmp) {
    if (bmp.width() <= 0 || bmp.height() <= 0) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, bmp.width(), bmp.height(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    // Copied row by row because a surface row may be padded: its pitch can exceed width times 4,
    // while the bitmap's rows are contiguous.
    for (int y = 0; y < bmp.height(); ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    bmp.pixels().data() + static_cast<size_t>(y) * bmp.width(), static_cast<size_t>(bmp.width()) * 4);
    return s;
}

// Takes ownership of the surface and frees it on every path, so callers must not use it
// afterwards. Null is accepted and passed on, which lets them hand over a loader's result
// directly.
std::shared_ptr<BitmapData> fromSurface(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    SurfacePtr owned(loaded);
    SurfacePtr s(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!s) return nullptr;
    auto bmp = std::make_shared<BitmapData>(s->w, s->h, 0);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(bmp->pixels().data() + static_cast<size_t>(y) * s->w,
                    static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch, static_cast<size_t>(s->w) * 4);
    return bmp;
}

void initImage() {
    static const bool done = [] { return (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != 0; }();
    (void)done;
}

}  // namespace

// Reads the dimensions from the header without decoding pixels. Gives nothing for other formats,
// for truncated headers and for zero sizes.
std::optional<std::pair<int, int>> ImageCodec::peekSize(const std::string& b) {
    // The cast through unsigned char stops bytes from 0x80 up from turning into huge values by
    // sign extension.
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i])); };
    auto be16 = [&](std::size_t i) { return static_cast<int>(byte(i) << 8 | byte(i + 1)); };
    auto be32 = [&](std::size_t i) {
        // Widened to 64 bits so that a field of 0xFFFFFFFF stays positive and fails the INT32_MAX
        // test.
        return static_cast<long long>(byte(i)) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3);
    };
    static const char png[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes cover the signature (8), the chunk length and type (4 each), then width at 16 and
    // height at 20.
    if (b.size() >= 24 && b.compare(0, 8, png, 8) == 0 && b.compare(12, 4, "IHDR") == 0) {
        const long long w = be32(16), h = be32(20);
        if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
        return std::pair{static_cast<int>(w), static_cast<int>(h)};
    }
    if (b.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
    // JPEG: walk the marker segments to the first start-of-frame.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (byte(i) != 0xFF) return std::nullopt;
        const unsigned m = byte(i + 1);
        // Extra 0xFF bytes may pad the space before a marker; step one byte and look again.
        if (m == 0xFF) { ++i; continue; }
        // These markers stand alone, with no length field to skip.
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) { i += 2; continue; }
        const int len = be16(i + 2);
        // The length counts its own two bytes, so a smaller value is malformed. Refusing it also
        // guards the skip below.
        if (len < 2) return std::nullopt;
        // C4, C8 and CC lie within the range but do not start a frame: they are Huffman tables, a
        // reserved code and arithmetic coding settings.
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            if (i + 9 > b.size()) return std::nullopt;
            // Height comes before width, after one precision byte: FF C0 00 11 08 01 E0 02 80
            // gives 640 by 480.
            const int h = be16(i + 5), w = be16(i + 7);
            if (w <= 0 || h <= 0) return std::nullopt;
            return std::pair{w, h};
        }
        // The two marker bytes are not part of the length: a segment at 2 with length 16 puts the
        // next marker at 20.
        i += 2 + static_cast<std::size_t>(len);
    }
    return std::nullopt;
}

std::shared_ptr<BitmapData> ImageCodec::decode(const std::string& bytes) {
    initImage();
    if (bytes.empty()) return nullptr;
    // Only PNG and JPEG, and only of a size worth showing: a picture from the network that claims
    // a huge size must not take the app's memory before it is refused.
    const auto size = peekSize(bytes);
    if (!size) {
        Log::print("ImageCodec: not a PNG or JPEG image");
        return nullptr;
    }
    // One byte is enough here, since peekSize() has already matched either the PNG signature or
    // the JPEG start.
    const bool png = static_cast<unsigned char>(bytes[0]) == 0x89;
    // 64-bit values keep the product below from overflowing.
    const std::uint64_t w = static_cast<std::uint64_t>(size->first), h = static_cast<std::uint64_t>(size->second);
    if (w > MAX_SIDE || h > MAX_SIDE || w * h > MAX_PIXELS) {
        Log::print("ImageCodec: image of " + std::to_string(w) + "x" + std::to_string(h) + " refused (at most " +
                   std::to_string(MAX_SIDE) + " a side and " + std::to_string(MAX_PIXELS) + " pixels)");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The loaders leave the stream open, so it is closed here whether or not decoding worked. It
    // reads straight from bytes, without a copy.
    SDL_RWclose(rw);
    auto bmp = fromSurface(surface);
    if (!bmp) Log::print(std::string("ImageCodec: cannot decode an image: ") + IMG_GetError());
    return bmp;
}

std::shared_ptr<BitmapData> ImageCodec::loadFile(const std::string& path) {
    initImage();
    auto bmp = fromSurface(IMG_Load(path.c_str()));
    if (!bmp) Log::print("ImageCodec: cannot load " + path + ": " + IMG_GetError());
    return bmp;
}

namespace {

// JPEG has no alpha: flatten over white first, as a shared picture shows on a white page.
SurfacePtr flattened(const BitmapData& bmp) {
    auto s = toSurface(bmp);
    if (!s) return nullptr;
    SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 24, SDL_PIXELFORMAT_RGB24));
    if (!rgb) return nullptr;
    // The white must be in place before the blit, which blends the picture onto it: black at alpha
    // 128 ends up near 127 grey.
    SDL_FillRect(rgb.get(), nullptr, SDL_MapRGB(rgb->format, 255, 255, 255));
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(s.get(), nullptr, rgb.get(), nullptr);
    return rgb;
}

}  // namespace

bool ImageCodec::saveJpeg(const BitmapData& bmp, const std::string& path, int quality) {
    initImage();
    auto rgb = flattened(bmp);
    if (!rgb) return false;
    // Quality outside 1 to 100 is pulled to the nearer end, so 0 becomes 1 and 150 becomes 100.
    if (IMG_SaveJPG(rgb.get(), path.c_str(), std::clamp(quality, 1, 100)) != 0) {
        Log::print("ImageCodec: cannot save " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> ImageCodec::encodeJpeg(const BitmapData& bmp, int quality) {
    initImage();
    auto rgb = flattened(bmp);
    if (!rgb) return std::nullopt;
    std::string out;
    Sint64 pos = 0;
    SDL_RWops* rw = StringSink::open(out, pos);
    if (!rw) return std::nullopt;
    // The argument 1 makes SDL_image close the stream itself, on failure too, so it must not be
    // closed again here.
    if (IMG_SaveJPG_RW(rgb.get(), rw, 1, std::clamp(quality, 1, 100)) != 0) {
        Log::print(std::string("ImageCodec: JPEG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return out;
}

// Encodes from the ARGB surface directly, so transparency survives, unlike in encodeJpeg().
std::optional<std::string> ImageCodec::encodePng(const BitmapData& bmp) {
    initImage();
    auto s = toSurface(bmp);
    if (!s) return std::nullopt;
    std::string out;
    Sint64 pos = 0;
    SDL_RWops* rw = StringSink::open(out, pos);
    if (!rw) return std::nullopt;
    if (IMG_SavePNG_RW(s.get(), rw, 1) != 0) {
        Log::print(std::string("ImageCodec: PNG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return out;
}

bool ImageCodec::savePng(const BitmapData& bmp, const std::string& path) {
    initImage();
    auto s = toSurface(bmp);
    if (!s) return false;
    if (IMG_SavePNG(s.get(), path.c_str()) != 0) {
        Log::print("ImageCodec: cannot save " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace rt
