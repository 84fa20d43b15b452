#include "shell/display/ui/map/Robot.h"

#include <algorithm>
#include <cmath>

#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "shell/display/ui/map/MapRange.h"
#include "shell/event/MyEvent.h"

namespace shell {

Robot::Robot() : UIBase("man2") {
    name = "robot";
    mouseEnabled = false;  // presses under the robot reach the ground it stands on
    mouseChildren = false;
}

Robot::~Robot() { setUseUpdate(false); }

void Robot::init(const std::shared_ptr<rt::Container>& container, const std::shared_ptr<MapRange>& range,
                 const MapVO& cell) {
    range_ = range;
    pathList.clear();
    pathLength = 0;
    setUseUpdate(false);
    const rt::Point p = range ? range->index2Point(cell) : rt::Point{};
    x = p.x;
    y = p.y;
    setDirection("down");
    stand();
    objectList_.clear();
    if (container)
        for (auto& c : container->children()) objectList_.push_back(c);
    sortDepth();
    keepHeadOnScreen();
}

MapVO Robot::curIndex() const {
    auto r = range_.lock();
    return r ? r->position2Index({x, y}) : MapVO{};
}

void Robot::run(const std::vector<MapVO>& path) {
    auto r = range_.lock();
    if (!r || path.empty()) return;
    // A new walk replaces the old one without an arrival.
    pathList = path;
    pathLength = static_cast<int>(path.size());
    if (pathLength == 1) {
        curStep = 0;
        const rt::Point c = r->index2Point(path[0]);
        if (std::hypot(c.x - x, c.y - y) < SPEED) {
            arrive(path[0]);
            return;
        }
    } else {
        curStep = 1;
    }
    aim(curStep);
    setUseUpdate(true);
}

void Robot::update() {
    if (pathList.empty()) {
        setUseUpdate(false);
        return;
    }
    if (std::hypot(targetPoint.x - x, targetPoint.y - y) < SPEED) {
        ++curStep;
        if (curStep >= pathLength) {
            arrive(pathList.back());
            return;
        }
        aim(curStep);
    }
    x += vx;
    y += vy;
    sortDepth();
    keepHeadOnScreen();
}

void Robot::aim(int k) {
    auto r = range_.lock();
    if (!r) return;
    const MapVO& cell = pathList[static_cast<std::size_t>(k)];
    targetPoint = r->index2Point(cell);
    const double angle = std::atan2(targetPoint.y - y, targetPoint.x - x);
    vx = static_cast<float>(std::cos(angle) * SPEED);
    vy = static_cast<float>(std::sin(angle) * SPEED);
    const MapVO here = curIndex();
    const int dRow = cell.row - here.row, dCol = cell.col - here.col;
    std::string d = direction_;
    if (dCol > 0) d = dRow > 0 ? "right_down" : dRow < 0 ? "right_up" : "right";
    else if (dCol < 0) d = dRow > 0 ? "left_down" : dRow < 0 ? "left_up" : "left";
    else if (dRow > 0) d = "down";
    else if (dRow < 0) d = "up";
    setDirection(d);
}

void Robot::setDirection(const std::string& d) {
    direction_ = d;
    if (auto clip = mc()) clip->gotoAndStop(d);
    if (auto cycle = walkCycle()) cycle->play();
}

std::shared_ptr<rt::Clip> Robot::walkCycle() const {
    auto clip = mc();
    return clip ? clip->getChild<rt::Clip>("st_mc") : nullptr;
}

void Robot::stand() {
    if (auto cycle = walkCycle()) cycle->gotoAndStop(1);
}

void Robot::arrive(const MapVO& cell) {
    setUseUpdate(false);
    if (auto r = range_.lock()) {
        const rt::Point c = r->index2Point(cell);
        x = c.x;
        y = c.y;
    }
    stand();
    // The walk is over before anyone hears of it, so a listener may start the next one at once.
    pathList.clear();
    pathLength = 0;
    curStep = 0;
    sortDepth();
    keepHeadOnScreen();
    dispatch(MyEvent::REACH_POINT, curIndex());
}

void Robot::stopRun() {
    if (pathList.empty()) return;
    const int k = std::clamp(curStep, 0, pathLength - 1);
    arrive(pathList[static_cast<std::size_t>(k)]);
}

void Robot::keepHeadOnScreen() {
    if (!content) return;
    // The cells of the top row sit closer to the edge than the robot is tall: there its drawing
    // steps down (its cell, depth and arrival stay where they are), so its head is never cut off.
    const rt::Rect b = content->getBounds(this);
    const float top = b.y - content->y;  // where the art reaches above the feet, unshifted
    content->y = std::max(0.f, HEAD_MARGIN - top - y);
}

void Robot::sortDepth() {
    auto* parent = this->parent();
    if (!parent) return;
    std::vector<std::shared_ptr<rt::DisplayObject>> objs;
    objs.reserve(objectList_.size());
    for (auto& w : objectList_)
        if (auto o = w.lock(); o && o->parent() == parent) objs.push_back(std::move(o));
    std::stable_sort(objs.begin(), objs.end(), [](const auto& a, const auto& b) { return a->y < b->y; });
    // Only objects out of place move, so a sort that changes nothing costs no child reordering.
    for (int i = 0; i < static_cast<int>(objs.size()); ++i)
        if (parent->getChildIndex(objs[static_cast<std::size_t>(i)].get()) != i)
            parent->setChildIndex(objs[static_cast<std::size_t>(i)].get(), i);
}

void Robot::dispose() {
    setUseUpdate(false);
    if (auto clip = mc()) clip->stop();
    if (auto cycle = walkCycle()) cycle->stop();
    pathList.clear();
    pathLength = 0;
    objectList_.clear();
    range_.reset();
    UIBase::dispose();
}

}  // namespace shell
