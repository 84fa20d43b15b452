#pragma once

namespace zoomra {

// One car of a wave: its look (skin 1 to 4), its lane (1 to 4) and what it is worth on arrival.
struct ShowCarVO {
    int carID = 1;
    int lineID = 1;
    int score = 100;
};

}  // namespace zoomra
