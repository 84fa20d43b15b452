/*
 * Builds the starting line-up of one wave: the wave type picks how many craft there are, and each
 * gets an id and a start point beyond the design's right edge.
 */
#include "games/skyvek/vo/EnermyShowVO.h"

#include <algorithm>
#include <cmath>

#include "gamebase/utils/MyMaths.h"

namespace skyvek {

using gamebase::MyMaths;

namespace {
// Scales a random number to an index: with ids {2, 4}, 0.6 gives 1.2, cut to 1, so id 4. The min
// keeps the index in range should the product reach the size.
int pickId(const std::vector<int>& ids) {
    if (ids.empty()) return static_cast<int>(MyMaths::getRandom(1, 4, true));
    auto i = static_cast<size_t>(MyMaths::random() * static_cast<double>(ids.size()));
    return ids[std::min(i, ids.size() - 1)];
}
EnermyShowVO at(int id, double y) {
    EnermyShowVO vo;
    vo.id = id;
    // The offset of 120 to 180 puts x between 1144 and 1204.
    vo.position.x = EnermyShowVO::START_X +
                    static_cast<float>(MyMaths::getRandom(EnermyShowVO::START_X_MIN, EnermyShowVO::START_X_MAX, true));
    vo.position.y = static_cast<float>(std::trunc(y));
    return vo;
}
}  // namespace

std::vector<EnermyShowVO> EnermyShowVO::getEnermyShowList(const gamebase::Bounds& b, int type,
                                                          const std::vector<int>& idList) {
    const double top = b.bUp, h = b.height();
    std::vector<EnermyShowVO> out;
    switch (type) {
        case 0:
            out.push_back(at(BOSS, MyMaths::getRandom(top, top + h, true)));
            break;
        case 2:
            // Dividing by one more than the number of craft leaves room at both edges: top 100 and
            // height 600 give 300 and 500 here, and 250, 400 and 550 for type 3.
            for (int k = 1; k <= 2; ++k) out.push_back(at(pickId(idList), top + h * k / 3));
            break;
        case 3:
            for (int k = 1; k <= 3; ++k) out.push_back(at(pickId(idList), top + h * k / 4));
            break;
        // Type 1 lands here, and so does any unknown type.
        default:
            out.push_back(at(pickId(idList), MyMaths::getRandom(top, top + h, true)));
            break;
    }
    return out;
}

}  // namespace skyvek
