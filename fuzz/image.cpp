// Downloaded pictures (promotion pictures, house ads, images by URL): PNG or JPEG from the network.
#include "FuzzInput.h"
#include "runtime/BitmapData.h"
#include "runtime/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bmp = rt::ImageCodec::decode(kvfuzz::text(data, size));
    if (bmp && (bmp->width() <= 0 || bmp->height() <= 0)) kvfuzz::broken();
    return 0;
}
