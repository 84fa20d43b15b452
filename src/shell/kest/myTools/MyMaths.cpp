#include "shell/kest/myTools/MyMaths.h"

#include <charconv>

#include "runtime/Container.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"

namespace shell {

void MyMaths::remove(rt::DisplayObject* obj) {
    if (obj && obj->parent()) obj->removeFromParent();
}

std::vector<std::shared_ptr<rt::DisplayObject>> MyMaths::buildList(const rt::Container& container,
                                                                   const std::string& name, int start, int end) {
    std::vector<std::shared_ptr<rt::DisplayObject>> out;
    for (long long i = start; i <= end; ++i) {
        auto c = container.getChildByName(name + std::to_string(i));
        if (!c) break;
        out.push_back(std::move(c));
    }
    return out;
}

double MyMaths::getRandom(double min, double max, bool isInt) {
    double r = rt::Runtime::current().random().next();
    if (isInt) {
        double i = std::round(min), j = std::round(max);
        return std::floor(r * (j - i + 1) + i);
    }
    return r * (max - min) + min;
}

bool MyMaths::probability(double n) { return getRandom(0, 1) * 100 < n; }

int MyMaths::getProbability(const std::vector<int>& list) {
    if (list.empty()) return -1;
    long long total = 0;
    for (int w : list) total += w;
    auto r = static_cast<long long>(getRandom(1, static_cast<double>(total), true));
    long long run = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        run += list[i];
        if (run >= r) return static_cast<int>(i);
    }
    return static_cast<int>(list.size()) - 1;
}

int MyMaths::getProbability(const std::vector<std::string>& list) {
    std::vector<int> w;
    for (auto& s : list) {
        int v = 0;
        auto b = s.data(), e = s.data() + s.size();
        while (b < e && *b == ' ') ++b;
        std::from_chars(b, e, v);  // not a number: 0
        w.push_back(v);
    }
    return getProbability(w);
}

std::vector<int> MyMaths::createOrderNumberList(int start, int end) {
    std::vector<int> v;
    for (int i = start; i <= end; ++i) v.push_back(i);
    return v;
}

rt::Point MyMaths::changeCoorTo(const rt::DisplayObject& a, const rt::DisplayObject& b) {
    auto pa = a.localToGlobal({0, 0}), pb = b.localToGlobal({0, 0});
    return {pa.x - pb.x, pa.y - pb.y};
}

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
