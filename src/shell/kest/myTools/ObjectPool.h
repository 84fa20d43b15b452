#pragma once
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "runtime/DisplayObject.h"

namespace shell {

// The global pool: one stack of spare display objects per class, no size limit. An instance comes
// back as its owner left it, so owners reset what they changed.
class ObjectPool {
public:
    // Builds T from 0 to 10 constructor arguments; with more it builds nothing.
    template <class T, class... A>
    static std::shared_ptr<T> construct(A&&... args) {
        if constexpr (sizeof...(A) > 10) {
            return nullptr;
        } else {
            return std::make_shared<T>(std::forward<A>(args)...);
        }
    }

    // The most recently returned T, or a new one built from `args` when none is spare.
    template <class T, class... A>
    static std::shared_ptr<T> getObject(A&&... args) {
        auto& s = stacks()[std::type_index(typeid(T))];
        while (!s.empty()) {
            auto o = std::dynamic_pointer_cast<T>(s.back());
            s.pop_back();
            if (o) return o;
        }
        return construct<T>(std::forward<A>(args)...);
    }

    // Onto the stack of `type`, or of the object's own class.
    static void disposeObject(const std::shared_ptr<rt::DisplayObject>& o) {
        if (!o) return;
        const rt::DisplayObject& object = *o;  // typeid of a plain reference: no call inside typeid
        stacks()[std::type_index(typeid(object))].push_back(o);
    }
    template <class T>
    static void disposeObjectAs(const std::shared_ptr<rt::DisplayObject>& o) {
        if (o) stacks()[std::type_index(typeid(T))].push_back(o);
    }
    template <class T>
    static std::size_t spare() {
        auto it = stacks().find(std::type_index(typeid(T)));
        return it == stacks().end() ? 0 : it->second.size();
    }
    static void clear() { stacks().clear(); }

private:
    static std::map<std::type_index, std::vector<std::shared_ptr<rt::DisplayObject>>>& stacks() {
        static std::map<std::type_index, std::vector<std::shared_ptr<rt::DisplayObject>>> s;
        return s;
    }
};

}  // namespace shell
