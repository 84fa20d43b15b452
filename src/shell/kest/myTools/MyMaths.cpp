/*
 * Implements the non-template helpers: numbered child lookup, random draws, number lists, stage
 * offsets and fitting content to a screen. They keep no state here; the random ones pass straight
 * to core::Chance.
 */
#include "shell/kest/myTools/MyMaths.h"

#include "core/Chance.h"
#include "runtime/Container.h"

namespace shell {

void MyMaths::remove(rt::DisplayObject* obj) {
    if (obj && obj->parent()) obj->removeFromParent();
}

std::vector<std::shared_ptr<rt::DisplayObject>> MyMaths::buildList(const rt::Container& container,
                                                                   const std::string& name, int start, int end) {
    std::vector<std::shared_ptr<rt::DisplayObject>> out;
    // The counter is wider than int because `end` defaults to the largest int, which an int
    // counter could not step past. The first missing number ends the list: item1, item2 and item4
    // give two objects.
    for (long long i = start; i <= end; ++i) {
        auto c = container.getChildByName(name + std::to_string(i));
        if (!c) break;
        out.push_back(std::move(c));
    }
    return out;
}

// The draws are the app's shared ones (core::Chance), on the runtime's seeded source.
double MyMaths::getRandom(double min, double max, bool isInt) { return core::Chance::getRandom(min, max, isInt); }
bool MyMaths::probability(double n) { return core::Chance::probability(n); }
int MyMaths::getProbability(const std::vector<int>& list) { return core::Chance::getProbability(list); }
int MyMaths::getProbability(const std::vector<std::string>& list) { return core::Chance::getProbability(list); }

std::vector<int> MyMaths::createOrderNumberList(int start, int end) {
    std::vector<int> v;
    for (int i = start; i <= end; ++i) v.push_back(i);
    return v;
}

// The offset is in stage coordinates: origins at (120, 50) and (100, 20) give (20, 30), whatever
// the scale of b.
rt::Point MyMaths::changeCoorTo(const rt::DisplayObject& a, const rt::DisplayObject& b) {
    auto pa = a.localToGlobal({0, 0}), pb = b.localToGlobal({0, 0});
    return {pa.x - pb.x, pa.y - pb.y};
}

// Keeps the content's proportions unless pullUp stretches each axis on its own. The tighter axis
// sets the scale and the other is centred: 400 by 200 on a screen of 800 by 600 gets scale 2 and
// y0 + 100. A content size of zero or less changes nothing.
void MyMaths::autoFixSize(rt::DisplayObject& content, double sw, double sh, double uw, double uh, double x0,
                          double y0, bool pullUp) {
    if (uw <= 0 || uh <= 0) return;
    if (pullUp) {
        content.scaleX = static_cast<float>(sw / uw);
        content.scaleY = static_cast<float>(sh / uh);
        content.x = static_cast<float>(x0);
        content.y = static_cast<float>(y0);
        return;
    }
    double s;
    if (uw / uh < sw / sh) {
        s = sh / uh;
        content.x = static_cast<float>(x0 + (sw - uw * s) / 2);
        content.y = static_cast<float>(y0);
    } else {
        s = sw / uw;
        content.x = static_cast<float>(x0);
        content.y = static_cast<float>(y0 + (sh - uh * s) / 2);
    }
    content.scaleX = content.scaleY = static_cast<float>(s);
}

}  // namespace shell
