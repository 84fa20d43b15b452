#include "runtime/FrameRegistry.h"

#include "runtime/DisplayObject.h"
#include "runtime/Event.h"

namespace rt {

namespace {
FrameRegistry* g_current = nullptr;
// Entries made before any registry was current, in order; the first current registry takes them.
std::vector<std::weak_ptr<FrameEntry>>& pending() {
    static std::vector<std::weak_ptr<FrameEntry>> list;
    return list;
}

}  // namespace

void FrameEntry::leave() {
    object = nullptr;
    if (registry_ && !registryAlive_.expired()) registry_->entries_.remove(id_);
    registry_ = nullptr;
    registryAlive_.reset();
    id_ = 0;
}

FrameRegistry::FrameRegistry() {
    if (!g_current) makeCurrent();  // the runtime makes its own current explicitly
}

void FrameRegistry::makeCurrent() {
    g_current = this;
    std::vector<std::weak_ptr<FrameEntry>> waiting;
    waiting.swap(pending());
    for (auto& w : waiting)
        if (auto e = w.lock(); e && e->object && !e->registry_) join(*e);
}

void FrameRegistry::join(FrameEntry& e) {
    e.registry_ = this;
    e.registryAlive_ = alive_;
    e.id_ = entries_.add(&e);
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
    // Objects outliving the registry keep their entry; it no longer points here.
}

FrameRegistry* FrameRegistry::current() { return g_current; }

std::shared_ptr<FrameEntry> FrameRegistry::add(DisplayObject* o) {
    auto e = std::make_shared<FrameEntry>();
    e->object = o;
    join(*e);
    return e;
}

int FrameRegistry::listenerCount() const {
    return static_cast<int>(entries_.countIf([](const FrameEntry* e) { return e->object != nullptr; }));
}

void FrameRegistry::enterFrame() {
    entries_.dispatch([](FrameEntry* e) {
        DisplayObject* o = e->object;
        if (!o) return;
        // Keep the object alive through its own handlers (one may drop the last outside reference).
        std::shared_ptr<DisplayObject> hold = o->weak_from_this().lock();
        Event ev(Event::ENTER_FRAME);
        ev.target = o;
        ev.eventPhase = EventPhase::AtTarget;
        o->deliver(ev, false);
    });
}

}  // namespace rt
