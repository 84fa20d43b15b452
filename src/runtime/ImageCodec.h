#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/BitmapData.h"

namespace rt {

class ImageCodec {
public:
    // Decoded pictures are at most this large; bigger ones are refused from their header.
    static constexpr std::uint32_t MAX_SIDE = 8192;
    static constexpr std::uint64_t MAX_PIXELS = 4096ull * 4096ull;
    static std::shared_ptr<BitmapData> decode(const std::string& bytes);  // PNG or JPEG; nullptr on failure
    // Width and height from a PNG or JPEG header, without decoding; nothing when neither is found.
    static std::optional<std::pair<int, int>> peekSize(const std::string& bytes);
    static std::shared_ptr<BitmapData> loadFile(const std::string& path);
    static std::optional<std::string> encodeJpeg(const BitmapData& bmp, int quality);
    static std::optional<std::string> encodePng(const BitmapData& bmp);
    static bool savePng(const BitmapData& bmp, const std::string& path);
    static bool saveJpeg(const BitmapData& bmp, const std::string& path, int quality);  // quality 1..100
};

}  // namespace rt
