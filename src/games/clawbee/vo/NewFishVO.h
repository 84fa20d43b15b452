#pragma once

namespace clawbee {

// Sent when a swimmer left the water at the far side: the row to refill and the new swimmer's
// direction (the opposite of the one that left).
struct NewFishVO {
    int posID = 0;
    int direction = 1;
};

}  // namespace clawbee
