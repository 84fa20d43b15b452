#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamebase/utils/construct.h"

namespace gamebase {

class UIGameBase;

// Idle instances keyed by class and a number (elements that come in several looks). The key is
// the class name, then "%" and the id when one is given. Cleared by the teardown.
class GameObjectPoor2 {
public:
    static std::string keyOf(const std::string& type, int id) {
        return id < 0 ? type : type + "%" + std::to_string(id);
    }
    // id < 0 means no id. A miss makes a new instance from the parameters.
    template <class T, class... A>
    static std::shared_ptr<T> getObject(int id, A&&... args) {
        if (auto p = take(keyOf(poolKey<T>(), id))) return std::static_pointer_cast<T>(p);
        return construct<T>(std::forward<A>(args)...);
    }
    // Just the pooled one, or nullptr (factories that build look n themselves).
    template <class T>
    static std::shared_ptr<T> takeObject(int id) {
        return std::static_pointer_cast<T>(take(keyOf(poolKey<T>(), id)));
    }
    static void disposeObject(const std::shared_ptr<UIGameBase>& o, int id = -1);
    static void clear();
    static size_t size(const std::string& key);

private:
    static std::shared_ptr<void> take(const std::string& key);
    static std::map<std::string, std::vector<std::shared_ptr<UIGameBase>>>& pools();
};

}  // namespace gamebase
