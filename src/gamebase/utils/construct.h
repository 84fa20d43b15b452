#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace gamebase {

class UIGameBase;

// A class's plain name ("BoxExit" for gamebase::BoxExit): pool key, skin name and dump name.
inline std::string className(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && d ? d.get() : t.name();
    auto lt = s.find('<');
    std::string head = lt == std::string::npos ? s : s.substr(0, lt);
    auto colon = head.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}
template <class T>
std::string className() { return className(typeid(T)); }

// A class's pool key: its full name with namespaces ("gamebase::EffectStar"), so a game's class
// named like one of the framework's never shares its pool.
inline std::string poolKey(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(t.name());
}
template <class T>
std::string poolKey() { return poolKey(typeid(T)); }

// Elements are made in two steps: the constructor, then created() once a shared_ptr owns the
// object, so that listeners and delayed calls can hold it weakly. Every element is made here.
template <class T, class... A>
std::shared_ptr<T> construct(A&&... args) {
    if constexpr (sizeof...(A) > 10) {
        return nullptr;
    } else {
        auto p = std::make_shared<T>(std::forward<A>(args)...);
        if constexpr (std::is_base_of_v<UIGameBase, T>) p->finishCreate();
        return p;
    }
}

// A class passed as a value (scene, box and effect requests): its name and a maker.
struct UIClass {
    std::string name;
    std::string key;  // the pool key (poolKey<T>()); empty: the name
    std::function<std::shared_ptr<UIGameBase>()> make;
    explicit operator bool() const { return static_cast<bool>(make); }
};
template <class T>
UIClass classOf() {
    return UIClass{className<T>(), poolKey<T>(), [] { return std::static_pointer_cast<UIGameBase>(construct<T>()); }};
}

}  // namespace gamebase
