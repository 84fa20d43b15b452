#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

// Every list draws its ids from this one counter, so an id is valid in one list only and a stale id
// can never remove another list's entry. 0 is never an id.
inline std::uint64_t nextListenerListId() {
    static std::uint64_t next = 0;
    return ++next;
}

// An ordered list of entries (listeners, handlers, registrations) that may be changed by the calls
// it makes. Every dispatcher, frame pass and timer list of the app is built on it.
//
// Order: higher priority first, equal priorities in order of adding. refile() moves an entry to the
// end of its (new) priority group.
//
// During a dispatch (also a nested one, started from inside a call):
// - an entry added is not called by any dispatch already running; a dispatch started after the add
//   (a nested one) calls it;
// - an entry removed (remove, removeIf, clear) is never called again, by any running dispatch,
//   also when it is the one running now;
// - an entry refiled stays at its old place for the dispatches already running and is at its new
//   place for later ones, so each running dispatch calls it at most once;
// - the visitor's return value false stops that dispatch (a void visitor never stops it);
// - the list may be destroyed from inside a call: the running entry lives until its call returns,
//   and no dispatch of the list calls anything more. A visitor must not touch the list's owner
//   after a call that may have destroyed it.
// Removed entries are destroyed after the list is consistent again (at once outside a dispatch,
// when the outermost dispatch ends inside one), so their destructors may change the list.
// A reference from find() stays valid until the entry is removed or the list destroyed.
// Single-threaded, like the rest of the frame loop.
template <class T>
class ListenerList {
public:
    using Id = std::uint64_t;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList();

    Id add(T value, int priority = 0);
    bool remove(Id id);
    template <class Pred>
    std::size_t removeIf(Pred pred);  // pred(const T&)
    void clear();
    // New value and priority for a live entry; its id stays. False when the id is not live.
    bool refile(Id id, int priority, T value);

    bool contains(Id id) const { return findNode(id) != nullptr; }
    T* find(Id id);
    template <class Pred>
    bool anyOf(Pred pred) const;
    template <class Pred>
    std::size_t countIf(Pred pred) const;
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    bool dispatching() const { return frames_ != nullptr; }

    // Calls fn(T&) for each entry in order, by the rules above.
    template <class Fn>
    void dispatch(Fn&& fn);

private:
    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
    struct Node {
        Id id;
        int priority;
        std::uint64_t born;                 // dispatches whose limit is below it never see it
        std::uint64_t hiddenFrom = kNever;  // dispatches whose limit is at or above it never see it
        T value;
        bool live() const { return hiddenFrom == kNever; }
    };
    // One running dispatch, on its caller's stack.
    struct Frame {
        Frame(Frame* o, std::uint64_t l) : outer(o), limit(l) {}
        Frame* outer;
        std::uint64_t limit;
        Node* current = nullptr;
        std::unique_ptr<Node> orphan;  // the running entry, when the list went during its call
        bool gone = false;
    };
    struct FrameExit {
        ListenerList* list;
        Frame* frame;
        ~FrameExit() {
            if (frame->gone) return;
            list->frames_ = frame->outer;
            if (!list->frames_ && list->garbage_) list->compact();
        }
    };

    std::vector<std::unique_ptr<Node>> nodes_;  // sorted by priority, descending; stable
    Frame* frames_ = nullptr;                   // the innermost running dispatch
    std::uint64_t serial_ = 0;                  // the last `born` handed out
    std::size_t live_ = 0;
    bool garbage_ = false;  // hidden nodes wait for the outermost dispatch to end

    static bool visible(const Node& n, std::uint64_t limit) { return n.born <= limit && limit < n.hiddenFrom; }
    Node* findNode(Id id) const;
    void insert(std::unique_ptr<Node> n);
    void hide(Node& n);
    void compact();
};

template <class T>
ListenerList<T>::~ListenerList() {
    for (Frame* f = frames_; f; f = f->outer) f->gone = true;
    if (frames_) {
        // A node running in several nested dispatches goes to the outermost, which returns last.
        for (auto& n : nodes_) {
            Frame* owner = nullptr;
            for (Frame* f = frames_; f; f = f->outer)
                if (f->current == n.get()) owner = f;
            if (owner) owner->orphan = std::move(n);
        }
    }
    frames_ = nullptr;
    live_ = 0;
    std::vector<std::unique_ptr<Node>> dead;
    dead.swap(nodes_);
}

template <class T>
typename ListenerList<T>::Node* ListenerList<T>::findNode(Id id) const {
    if (id == 0) return nullptr;
    for (auto& n : nodes_)
        if (n && n->id == id && n->live()) return n.get();
    return nullptr;
}

template <class T>
void ListenerList<T>::insert(std::unique_ptr<Node> n) {
    const int p = n->priority;
    auto pos = std::partition_point(nodes_.begin(), nodes_.end(), [p](const auto& x) { return x->priority >= p; });
    nodes_.insert(pos, std::move(n));
}

template <class T>
typename ListenerList<T>::Id ListenerList<T>::add(T value, int priority) {
    const Id id = nextListenerListId();
    insert(std::unique_ptr<Node>(new Node{id, priority, ++serial_, kNever, std::move(value)}));
    ++live_;
    return id;
}

template <class T>
void ListenerList<T>::hide(Node& n) {
    if (n.live()) --live_;
    n.hiddenFrom = 0;
}

template <class T>
bool ListenerList<T>::remove(Id id) {
    Node* n = findNode(id);
    if (!n) return false;
    if (dispatching()) {
        // Its refiled older place too, which running dispatches could still reach.
        for (auto& x : nodes_)
            if (x->id == id) hide(*x);
        garbage_ = true;
        return true;
    }
    auto it = std::find_if(nodes_.begin(), nodes_.end(), [n](const auto& x) { return x.get() == n; });
    std::unique_ptr<Node> dead = std::move(*it);
    nodes_.erase(it);
    --live_;
    return true;  // `dead` goes now, with the list consistent
}

template <class T>
template <class Pred>
std::size_t ListenerList<T>::removeIf(Pred pred) {
    if (dispatching()) {
        std::vector<Id> ids;
        for (auto& n : nodes_)
            if (n->live() && pred(std::as_const(n->value))) {
                hide(*n);
                ids.push_back(n->id);
            }
        if (ids.empty()) return 0;
        for (auto& n : nodes_)  // refiled older places
            if (n->hiddenFrom != 0 && std::find(ids.begin(), ids.end(), n->id) != ids.end()) hide(*n);
        garbage_ = true;
        return ids.size();
    }
    // Outside a dispatch every node is live.
    std::vector<std::unique_ptr<Node>> dead;
    auto keep = nodes_.begin();
    for (auto& n : nodes_) {
        if (pred(std::as_const(n->value))) {
            dead.push_back(std::move(n));
        } else {
            if (&*keep != &n) *keep = std::move(n);
            ++keep;
        }
    }
    nodes_.erase(keep, nodes_.end());
    live_ -= dead.size();
    return dead.size();  // `dead` goes now, with the list consistent
}

template <class T>
void ListenerList<T>::clear() {
    if (dispatching()) {
        for (auto& n : nodes_) hide(*n);
        garbage_ = true;
        return;
    }
    std::vector<std::unique_ptr<Node>> dead;
    dead.swap(nodes_);
    live_ = 0;
}

template <class T>
bool ListenerList<T>::refile(Id id, int priority, T value) {
    Node* n = findNode(id);
    if (!n) return false;
    if (!dispatching()) {
        auto it = std::find_if(nodes_.begin(), nodes_.end(), [n](const auto& x) { return x.get() == n; });
        std::unique_ptr<Node> moved = std::move(*it);
        nodes_.erase(it);
        [[maybe_unused]] T old = std::exchange(moved->value, std::move(value));
        moved->priority = priority;
        insert(std::move(moved));
        return true;  // `old` goes now, with the list consistent
    }
    // Running dispatches keep the old node (their limits are below the new one's birth); later ones
    // see only the new node.
    const std::uint64_t born = ++serial_;
    n->hiddenFrom = born;
    garbage_ = true;
    insert(std::unique_ptr<Node>(new Node{id, priority, born, kNever, std::move(value)}));
    return true;
}

template <class T>
T* ListenerList<T>::find(Id id) {
    Node* n = findNode(id);
    return n ? &n->value : nullptr;
}

template <class T>
template <class Pred>
bool ListenerList<T>::anyOf(Pred pred) const {
    for (auto& n : nodes_)
        if (n->live() && pred(std::as_const(n->value))) return true;
    return false;
}

template <class T>
template <class Pred>
std::size_t ListenerList<T>::countIf(Pred pred) const {
    std::size_t c = 0;
    for (auto& n : nodes_)
        if (n->live() && pred(std::as_const(n->value))) ++c;
    return c;
}

template <class T>
void ListenerList<T>::compact() {
    garbage_ = false;
    // Live nodes slide forward in order, hidden ones gather at the tail; the tail leaves the list
    // before any of it is destroyed, as destructors may change the list.
    auto keep = nodes_.begin();
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        if (!(*it)->live()) continue;
        if (keep != it) std::swap(*keep, *it);
        ++keep;
    }
    const auto hidden = static_cast<std::size_t>(nodes_.end() - keep);
    if (hidden == 1) {  // the common case, without a heap allocation
        std::unique_ptr<Node> dead = std::move(nodes_.back());
        nodes_.pop_back();
        return;
    }
    std::vector<std::unique_ptr<Node>> dead(std::make_move_iterator(keep), std::make_move_iterator(nodes_.end()));
    nodes_.erase(keep, nodes_.end());
}

template <class T>
template <class Fn>
void ListenerList<T>::dispatch(Fn&& fn) {
    if (live_ == 0) return;
    Frame frame(frames_, serial_);
    frames_ = &frame;
    FrameExit exit{this, &frame};
    // Nothing is erased while a dispatch runs, and entries added during a call go before or after
    // the running one: it can only move right.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node* n = nodes_[i].get();
        if (!visible(*n, frame.limit)) continue;
        frame.current = n;
        bool more = true;
        if constexpr (std::is_same_v<std::invoke_result_t<Fn&, T&>, void>)
            fn(n->value);
        else
            more = static_cast<bool>(fn(n->value));
        if (frame.gone) return;
        frame.current = nullptr;
        if (!more) return;
        while (nodes_[i].get() != n) ++i;
    }
}

}  // namespace rt
