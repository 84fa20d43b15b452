/*
 * Scrolls a strip of rows by moving container_ along one axis under a fixed mask. The position is
 * 0 at the first row and goes negative further on. Callers set the public layout fields first,
 * then call initItem, which builds every row but attaches only the first ones. Pointer events feed
 * press, move and release; release may leave a throw speed, which step uses up frame by frame
 * before fixPosition pulls the strip back inside its ends. Whoever changes the position relies on
 * pageStep to swap the attached rows.
 */
#include "rank/list/ListRegulation.h"

#include <algorithm>
#include <cmath>

#include "rank/ui/UIBase.h"
#include "runtime/Container.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace rank {

namespace {
// Without a runtime every sample gets time 0, so measureSpeed sees no elapsed time and a release
// throws nothing.
double nowMs() { return rt::Runtime::exists() ? rt::Runtime::current().clock().now() : 0.0; }
}  // namespace

ListRegulation::ListRegulation(std::shared_ptr<rt::Container> skin)
    : skin_(skin ? std::move(skin) : std::make_shared<rt::Container>()) {
    viewport_ = std::make_shared<rt::Container>();
    viewport_->name = "list_view";
    container_ = std::make_shared<rt::Container>();
    container_->name = "list_container";
    viewport_->addChild(container_);
    hit_ = std::make_shared<rt::Shape>();
    // The listeners capture a bare `this`, so they are registered with it as owner; the destructor
    // and destory remove them by that owner, since the skin can outlive the list.
    skin_->addEventListener(rt::PointerEvent::MOUSE_DOWN, [this](rt::Event& e) {
        auto& p = static_cast<rt::PointerEvent&>(e);
        press(p.stageX, p.stageY);
    }, false, 0, this);
    skin_->addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { step(); }, false, 0, this);
}

ListRegulation::~ListRegulation() {
    skin_->removeEventListenersOf(this);
    container_->removeEventListenersOf(this);
    if (auto s = listenedStage_.lock()) s->removeEventListenersOf(this);
    returnRows();
}

// Called on every initItem, but registers only when the stage has changed; otherwise each rebuild
// would add a second pair of handlers. Without stage2 it falls back to the runtime's stage.
void ListRegulation::listenStage() {
    auto s = stage2.lock();
    if (!s && rt::Runtime::exists()) s = rt::Runtime::current().stagePtr();
    if (!s || s == listenedStage_.lock()) return;
    if (auto old = listenedStage_.lock()) old->removeEventListenersOf(this);
    listenedStage_ = s;
    s->addEventListener(rt::PointerEvent::MOUSE_MOVE, [this](rt::Event& e) {
        auto& p = static_cast<rt::PointerEvent&>(e);
        move(p.stageX, p.stageY);
    }, false, 0, this);
    s->addEventListener(rt::PointerEvent::MOUSE_UP, [this](rt::Event& e) {
        auto& p = static_cast<rt::PointerEvent&>(e);
        release(p.stageX, p.stageY);
    }, false, 0, this);
}

float ListRegulation::position() const { return landscape ? container_->x : container_->y; }

void ListRegulation::setPosition(float p) {
    if (landscape) container_->x = p;
    else container_->y = p;
}

rt::Point ListRegulation::local(float stageX, float stageY) const { return skin_->globalToLocal({stageX, stageY}); }

float ListRegulation::axisOf(float stageX, float stageY) const {
    const rt::Point p = local(stageX, stageY);
    return landscape ? p.x : p.y;
}

void ListRegulation::returnRows() {
    for (auto& row : itemList_)
        if (row) row->dispose();
    itemList_.clear();
}

void ListRegulation::reset() {
    returnRows();
    container_->removeChildren();
    inContainer_.clear();
    // Pages count from 1, so 0 makes the next pageStep refresh the attached rows whatever the
    // position.
    lastPage_ = 0;
    throwSpeed_ = 0;
    pressed_ = false;
    samples_.clear();
    stopSwallowing();
    container_->x = container_->y = 0;
    viewport_->maskRect.reset();
    hit_->clear();
    view_ = {};
}

void ListRegulation::initItem() {
    reset();
    skin_->addChildAt(hit_, 0);
    skin_->addChild(viewport_);
    auto make = [this](int i) {
        auto row = itemClass ? itemClass() : nullptr;
        // A factory that is unset or returns null still yields a plain row, so itemList_ keeps one
        // entry per index.
        if (!row) row = std::make_shared<UIBase>();
        row->shown();
        row->x = landscape ? i * itemDistance : 0;
        row->y = landscape ? 0 : i * itemDistance;
        itemList_.push_back(row);
        return row;
    };
    const int shown = std::min(showItemCount, totalItemCount);
    for (int i = 0; i < shown; ++i) {
        container_->addChild(make(i));
        inContainer_.push_back(i + 1);
    }
    // Measured from the first rows alone, before the caller gives them data. The rows made below
    // stay detached until pageStep needs them.
    view_ = container_->localBounds();
    viewport_->maskRect = view_;
    for (int i = shown; i < totalItemCount; ++i) make(i);
    hit_->fillRect(view_.x, view_.y, view_.width, view_.height, 0x000000, 0);
    listenStage();
}

// `count` is how many rows stay visible before the chosen one: item 5 with count 1 and distance 50
// gives position -200, so it starts 50 into the view. The ends still limit the result. An index
// out of range returns null, though the strip has moved by then.
std::shared_ptr<UIBase> ListRegulation::defaultSelect(int itemID, int count) {
    setPosition(-static_cast<float>(itemID - count) * itemDistance);
    fixPosition(true);
    if (itemID < 0 || itemID >= static_cast<int>(itemList_.size())) return nullptr;
    return itemList_[static_cast<std::size_t>(itemID)];
}

// A row counts as in view when its centre is: a row at 100 of height 50 is in view at position
// -120 (centre 5) but not at -130 (centre -5).
bool ListRegulation::inView(const std::shared_ptr<UIBase>& item) const {
    if (!item) return false;
    const rt::Rect b = item->localBounds();
    const float size = landscape ? b.width * item->scaleX : b.height * item->scaleY;
    const float at = landscape ? item->x : item->y;
    const float centre = at + size / 2 + position();
    const float extent = landscape ? view_.width : view_.height;
    return centre >= 0 && centre <= extent;
}

void ListRegulation::fixPosition(bool immediate) {
    // With 10 rows, 3 shown and distance 50 the lower end is -350. With fewer rows than are shown
    // it turns positive, and the std::min below keeps the target at 0.
    const float low = -static_cast<float>(totalItemCount - showItemCount) * itemDistance;
    const float pos = position();
    float target;
    if (pos > 0) target = 0;
    else if (pos < low) target = std::min(low, 0.0f);
    else return;
    if (immediate) {
        setPosition(target);
        return;
    }
    // A larger bounceIndex returns more slowly: from 40 towards 0, an index of 2 gives 20 and 1.1
    // gives about 3.6. The snap within 1 ends an approach that would otherwise keep shrinking.
    float next = pos + (target - pos) / bounceIndex;
    if (std::fabs(target - next) < 1) next = target;
    setPosition(next);
}

std::shared_ptr<UIBase> ListRegulation::firstItem() const { return itemList_.empty() ? nullptr : itemList_.front(); }

std::shared_ptr<UIBase> ListRegulation::lastItem() const { return itemList_.empty() ? nullptr : itemList_.back(); }

void ListRegulation::press(float stageX, float stageY) {
    if (destored_) return;
    pressed_ = true;
    pressPoint_ = local(stageX, stageY);
    pressPosition_ = position();
    samples_.clear();
    throwSpeed_ = 0;
}

void ListRegulation::move(float stageX, float stageY) {
    if (!pressed_) return;
    const rt::Point p = local(stageX, stageY);
    const float axis = landscape ? p.x : p.y;
    // Computed from where the press began, not from the previous move, so errors don't add up. A
    // list that fits its view stays put, but its samples are still recorded.
    if (totalItemCount > showItemCount) setPosition(pressPosition_ + axis - (landscape ? pressPoint_.x : pressPoint_.y));
    samples_.push_back({axis, nowMs()});
    pageStep();
}

void ListRegulation::release(float stageX, float stageY) {
    if (!pressed_) return;
    pressed_ = false;
    const rt::Point p = local(stageX, stageY);
    const float dx = p.x - pressPoint_.x, dy = p.y - pressPoint_.y;
    if (std::sqrt(dx * dx + dy * dy) > moveDistance) {
        const float speed = measureSpeed(landscape ? p.x : p.y);
        // A speed of 0.5 becomes 40 per frame: 0.5 * 20 is rounded to three decimals, then
        // multiplied by 4.
        if (speed != 0) throwSpeed_ = std::round(speed * 20 * 1000) / 1000 * 4;
        // The tap that ends this drag reaches no row.
        stopSwallowing();
        // One handler per listed type; the first event to arrive removes them all, so later taps
        // get through.
        for (auto& type : stopPropagationTypeList)
            swallowIds_.push_back(container_->addEventListener(type, [this](rt::Event& e) {
                e.stopPropagation();
                stopSwallowing();
            }, true, 0, this));
    } else {
        // This press was a tap. Handlers left from an earlier drag whose click never came must go
        // now, or they would swallow this tap's click.
        stopSwallowing();
    }
}

void ListRegulation::stopSwallowing() {
    for (auto id : swallowIds_) container_->removeEventListener(id);
    swallowIds_.clear();
}

// Measures from the oldest sample still inside the window. Released at 1000 ms with samples at
// 500, 700 and 980, it uses the one at 700: 60 units in 300 ms is 0.2, times speedIndex.
float ListRegulation::measureSpeed(float releaseAxis) const {
    if (samples_.empty()) return 0;
    const double now = nowMs();
    std::size_t ref = 0;  // the oldest, when none is older than the window
    for (std::size_t i = samples_.size(); i-- > 0;) {
        if (now - samples_[i].time > SAMPLE_WINDOW_MS) {
            if (i == samples_.size() - 1) return 0;  // the pointer rested before the release
            ref = i + 1;
            break;
        }
    }
    const double elapsed = now - samples_[ref].time;
    if (elapsed <= 0) return 0;
    return static_cast<float>((releaseAxis - samples_[ref].axis) / elapsed) * speedIndex;
}

// Does nothing while pressed, so the spring never pulls against the finger. A throw of 80 with
// friction 0.9 moves 80, 72, then 64.8; frictionIndex must stay below 1 for it to end.
void ListRegulation::step() {
    if (pressed_ || destored_) return;
    if (throwSpeed_ != 0) {
        if (totalItemCount > showItemCount) setPosition(position() + throwSpeed_);
        throwSpeed_ *= frictionIndex;
        if (std::fabs(throwSpeed_) < STOP_SPEED) throwSpeed_ = 0;
    }
    fixPosition();
    pageStep();
}

void ListRegulation::pageStep() {
    const int rows = static_cast<int>(itemList_.size());
    if (rows == 0 || itemDistance == 0) return;
    // The 1-based row nearest the start of the view: position -120 with distance 50 gives
    // floor(2.4 + 1.5) = 3. With showItemCount 3, rows 2 to 6 are then attached, a margin that
    // covers partly visible rows.
    int page = static_cast<int>(std::floor(-position() / itemDistance + 1.5f));
    page = std::clamp(page, 1, rows);
    if (page == lastPage_) return;
    lastPage_ = page;
    const int first = std::max(page - 1, 1), last = std::min(page + showItemCount, rows);
    std::vector<int> keep;
    for (int index : inContainer_) {
        if (index >= first && index <= last) keep.push_back(index);
        else container_->removeChild(itemList_[static_cast<std::size_t>(index - 1)].get());
    }
    for (int index = first; index <= last; ++index)
        if (std::find(keep.begin(), keep.end(), index) == keep.end()) {
            container_->addChild(itemList_[static_cast<std::size_t>(index - 1)]);
            keep.push_back(index);
        }
    std::sort(keep.begin(), keep.end());
    inContainer_ = std::move(keep);
}

// Final, unlike reset: destored_ is never cleared, so press and step do nothing afterwards.
void ListRegulation::destory() {
    if (destored_) return;
    destored_ = true;
    returnRows();
    container_->removeChildren();
    skin_->removeEventListenersOf(this);
    container_->removeEventListenersOf(this);
    swallowIds_.clear();
    if (auto s = listenedStage_.lock()) s->removeEventListenersOf(this);
    skin_->removeFromParent();
}

}  // namespace rank
