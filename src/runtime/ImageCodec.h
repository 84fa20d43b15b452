#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/BitmapData.h"

namespace rt {

class ImageCodec {
public:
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
