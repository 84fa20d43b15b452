#pragma once
#include <memory>

#include "runtime/Payload.h"
#include "runtime/BitmapData.h"

namespace shell {

// The share panel's data: the round's score and the screenshot taken when it ended.
struct ShareDataVO : rt::Payload<ShareDataVO> {
    static constexpr const char* NAME = "ShareDataVO";
    static constexpr const char* EVENT = "UIShare data";
    int score = -1;
    std::shared_ptr<rt::BitmapData> picture;
};

}  // namespace shell
