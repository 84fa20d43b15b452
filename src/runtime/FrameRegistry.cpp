#include "runtime/FrameRegistry.h"

#include <algorithm>

#include "runtime/Event.h"
#include "runtime/DisplayObject.h"

namespace rt {

namespace {
FrameRegistry* g_current = nullptr;
std::vector<std::shared_ptr<FrameEntry>>& pending() {
    static std::vector<std::shared_ptr<FrameEntry>> list;
    return list;
}

}  // namespace

FrameRegistry::FrameRegistry() {
    if (!g_current) makeCurrent();  // the runtime makes its own current explicitly
}

void FrameRegistry::makeCurrent() {
    g_current = this;
    for (auto& e : pending())
        if (e->object) entries_.push_back(e);
    pending().clear();
}

std::shared_ptr<FrameEntry> FrameRegistry::enlist(DisplayObject* o) {
    if (g_current) return g_current->add(o);
    auto e = std::make_shared<FrameEntry>();
    e->object = o;
    pending().push_back(e);
    return e;
}

FrameRegistry::~FrameRegistry() {
    if (g_current == this) g_current = nullptr;
    // Objects outliving the registry keep their entry; nothing reads it any more.
}

FrameRegistry* FrameRegistry::current() { return g_current; }

std::shared_ptr<FrameEntry> FrameRegistry::add(DisplayObject* o) {
    auto e = std::make_shared<FrameEntry>();
    e->object = o;
    entries_.push_back(e);
    return e;
}

int FrameRegistry::listenerCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->object; }));
}

void FrameRegistry::enterFrame() {
    std::erase_if(entries_, [](auto& e) { return !e->object; });
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        DisplayObject* o = e->object;
        if (!o) continue;
        // Keep the object alive through its own handlers (one may drop the last outside reference).
        std::shared_ptr<DisplayObject> hold = o->weak_from_this().lock();
        Event ev(Event::ENTER_FRAME);
        ev.target = o;
        ev.eventPhase = EventPhase::AtTarget;
        o->deliver(ev, false);
    }
}

}  // namespace rt
