#pragma once
#include "runtime/ImageLoader.h"

namespace core {

// Caps on pictures downloaded for house ads and promotions: bytes of the answer and pixels of the
// decoded picture, so a wrong or hostile file fails as a load instead of filling the memory.
// Settings KV_PICTURE_MAX_BYTES and KV_PICTURE_MAX_PIXELS (environment) over the defaults.
class PictureLimits {
public:
    static constexpr std::size_t DEFAULT_MAX_BYTES = 4u << 20;     // 4 MiB
    static constexpr long long DEFAULT_MAX_PIXELS = 2048LL * 2048;  // 16 MiB once decoded
    static constexpr int DEFAULT_MAX_SIDE = 4096;
    static rt::ImageLoader::Limits current();
};

}  // namespace core
