/*
 * Turns a loaded/total pair into a percentage and keeps the spinner turning from setData() until
 * dispose(). Both skin children are optional.
 */
#include "gamebase/display/loading/Loading.h"

#include <cmath>
#include <vector>

namespace gamebase {

void Loading::created() {
    circle_mc = clipChild("circle_mc");
    loading_txt = std::dynamic_pointer_cast<rt::TextField>(getChildByName("loading_txt"));
    if (circle_mc) circle_mc->stop();
}

void Loading::setData(const std::any& d) {
    UIGameBase::setData(d);
    if (circle_mc) circle_mc->play();
    std::string t;
    // The share is rounded down, so {2, 3} gives 66%. Data of another type, fewer than two values
    // or a total of 0 leaves t empty, which clears the earlier text.
    if (auto v = std::any_cast<std::vector<double>>(&d); v && v->size() >= 2 && (*v)[1] != 0)
        t = std::to_string(static_cast<long long>(std::floor((*v)[0] / (*v)[1] * 100))) + "%";
    if (loading_txt) loading_txt->setText(t);
}

std::string Loading::text() const { return loading_txt ? loading_txt->text() : std::string(); }

void Loading::dispose() {
    if (circle_mc) circle_mc->stop();
    UIGameBase::dispose();
}

}  // namespace gamebase
