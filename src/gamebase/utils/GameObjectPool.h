#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamebase/utils/construct.h"

namespace gamebase {

class UIGameBase;

// Idle instances keyed by class (its full name, poolKey), handed out last-in first-out so that the skin used last is
// reused first. Lives for one launch: clear() (the teardown) destroys every pooled element.
// It never checks what it is given: put an object in once per use, and only when it is not shown.
class GameObjectPool {
public:
    template <class T, class... A>
    static std::shared_ptr<T> getObject(A&&... args) {
        if (auto p = take(poolKey<T>())) return std::static_pointer_cast<T>(p);
        return construct<T>(std::forward<A>(args)...);
    }
    static std::shared_ptr<UIGameBase> getObject(const UIClass& type);

    // Into the pool of `type`, or of the object's own class.
    static void disposeObject(const std::shared_ptr<UIGameBase>& o, const std::string& type = "");

    // Plain objects under a key of their own (digit glyphs, keyed by their symbol).
    static std::shared_ptr<void> take(const std::string& key);
    static void put(const std::string& key, std::shared_ptr<void> o);

    // Elements that run on their own once started (effects, flies) have no other owner while
    // they run: they are held here until they end, and clear() releases whatever still runs.
    static void hold(const std::shared_ptr<UIGameBase>& o);
    static void letGo(const UIGameBase* o);
    static size_t running();

    static void clear();
    static size_t size(const std::string& key);

private:
    struct Entry {
        std::shared_ptr<void> object;
        std::shared_ptr<UIGameBase> element;  // set for elements: clear() destroys them
    };
    static std::map<std::string, std::vector<Entry>>& pools();
    static std::map<const UIGameBase*, std::shared_ptr<UIGameBase>>& held();
};

}  // namespace gamebase
