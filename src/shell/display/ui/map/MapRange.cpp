/*
 * Turns a drawn range picture into a grid of open and blocked cells, then converts between map
 * points and cells. The constructor fixes the cell size and grid once; both conversions read the
 * art's position at each call.
 */
#include "shell/display/ui/map/MapRange.h"

#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"

namespace shell {

MapRange::MapRange(std::shared_ptr<rt::DisplayObject> skin, int rows, int cols)
    : row(rows), col(cols), content_(std::move(skin)) {
    if (!content_) {
        map = sampleGrid(nullptr, 0, 0, rows, cols);
        return;
    }
    const int w = static_cast<int>(content_->width() > 0 ? content_->width() : 0);
    const int h = static_cast<int>(content_->height() > 0 ? content_->height() : 0);
    dx = cols > 0 ? static_cast<float>(w) / cols : 0;
    dy = rows > 0 ? static_cast<float>(h) / rows : 0;
    if (w > 0 && h > 0) {
        // Pixels the art leaves unpainted stay white and so count as blocked.
        rt::BitmapData picture(w, h, 0xffffffff);
        // Drawn at full opacity whatever the art says, so a range hidden in the art still counts.
        content_->alpha = 1;
        picture.draw(*content_);
        map = sampleGrid(picture.pixels().data(), w, h, rows, cols);
    } else {
        map = sampleGrid(nullptr, 0, 0, rows, cols);
    }
    // Must follow the drawing above, which needs the art opaque.
    content_->alpha = 0;
    content_->visible = true;
}

rt::Point MapRange::position() const { return content_ ? rt::Point{content_->x, content_->y} : rt::Point{}; }

MapVO MapRange::position2Index(rt::Point p) const {
    const rt::Point o = position();
    if (dx <= 0 || dy <= 0) return {-1, -1};
    // With dx 20 and the origin at 0, x 50 gives column 2, whose centre is 50 again; x -5 gives
    // column 0, not -1.
    return {static_cast<int>((p.y - o.y) / dy), static_cast<int>((p.x - o.x) / dx)};
}

rt::Point MapRange::index2Point(const MapVO& vo) const {
    const rt::Point o = position();
    return {o.x + (vo.col + 0.5f) * dx, o.y + (vo.row + 0.5f) * dy};
}

}  // namespace shell
