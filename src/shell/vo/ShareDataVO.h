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
    // A score the player may still put on the board (0: none): the round ended while nobody was
    // logged in, so the panel offers its board button instead of opening the login box at once.
    int rankScore = 0;
    std::shared_ptr<rt::BitmapData> picture;
};

}  // namespace shell
