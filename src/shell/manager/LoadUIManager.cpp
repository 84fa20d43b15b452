/*
 * Maps class names to factories and uses them to put a ready instance in the right cache before a
 * screen or box is shown. The registry is shared by the static methods, so binding needs no
 * manager instance. showUI does not display anything itself; the success handler is expected to
 * fetch the prepared instance from the cache.
 */
#include "shell/manager/LoadUIManager.h"

#include "runtime/Log.h"
#include "shell/display/ui/UIBase.h"
#include "shell/display/ui/box/BoxSetting.h"
#include "shell/manager/BoxManager.h"
#include "shell/manager/WindowManager.h"

namespace shell {
namespace {
std::map<std::string, LoadUIManager::Binding>& registry() {
    // A function-local static is built on first use, so static initialisers in other source files
    // can bind in whatever order they run.
    static std::map<std::string, LoadUIManager::Binding> r;
    return r;
}
}  // namespace

LoadUIManager::LoadUIManager() {
    // A "BoxSetting" binding made earlier is kept, so another factory can be put in place before
    // the manager is first created.
    if (!binding("BoxSetting")) bind("BoxSetting", TYPE_BOX, [] { return std::make_shared<BoxSetting>(); });
}

bool LoadUIManager::bind(const std::string& cls, const std::string& kind, Factory factory) {
    registry()[cls] = Binding{kind, std::move(factory)};
    return true;
}

void LoadUIManager::unbind(const std::string& cls) { registry().erase(cls); }

// The pointer leads into the registry and is valid until that class is unbound; binding the class
// again changes the entry it points to.
const LoadUIManager::Binding* LoadUIManager::binding(const std::string& cls) {
    auto it = registry().find(cls);
    return it == registry().end() ? nullptr : &it->second;
}

bool LoadUIManager::showUI(const std::string& cls, const Handler& rHand, const Handler& fHand, const std::any& data,
                           bool) {
    const Binding* b = binding(cls);
    if (!b) {
        rt::Log::print("没有绑定界面：" + cls);
        if (fHand) fHand(data);
        return false;
    }
    // Any kind other than "box" lands in the screen cache.
    ObjectCache& oc = b->kind == TYPE_BOX ? BoxManager::I().oc : WindowManager::I().oc;
    auto inst = oc.getObject(cls, b->factory);
    // A factory that returns null is reported just like a missing binding.
    if (!inst) {
        rt::Log::print("没有绑定界面：" + cls);
        if (fHand) fHand(data);
        return false;
    }
    oc.disposeObject(inst, cls);  // on top of its pool, so the caller's next getObject returns it
    if (rHand) rHand(data);
    return true;
}

}  // namespace shell
