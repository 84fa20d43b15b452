/*
 * Fills its rectangle once, at construction, so another size needs a new Black.
 */
#include "spread/display/Black.h"

namespace spread {

Black::Black(int w, int h) {
    name = "Black";
    fillRect(0, 0, static_cast<float>(w), static_cast<float>(h), 0x000000, 0);
}

}  // namespace spread
