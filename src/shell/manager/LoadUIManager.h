#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Single.h"

namespace shell {

class UIBase;

// Screen and box bindings: each class name maps to its kind ("ui": screen cache, "box": box cache)
// and a factory that builds one instance on its skin (choosing the skin by device kind when it
// must; factories run only after the device kind is known).
//
// Bindings live in a registry that outlasts the managers; the app makes them at start
// (ShellScreens::bindAll), tests bind what they need.
class LoadUIManager : public core::Single<LoadUIManager> {
public:
    static inline const std::string TYPE_UI = "ui";
    static inline const std::string TYPE_BOX = "box";
    using Factory = std::function<std::shared_ptr<UIBase>()>;
    LoadUIManager();  // binds the shell's own box, BoxSetting
    struct Binding {
        std::string kind;
        Factory factory;
    };

    // Adds or replaces a binding; returns true.
    static bool bind(const std::string& cls, const std::string& kind, Factory factory);
    static void unbind(const std::string& cls);
    static const Binding* binding(const std::string& cls);

    using Handler = std::function<void(const std::any& data)>;
    // Prepares one instance of `cls` on top of its cache, then calls rHand(data). Without a binding
    // it prints "没有绑定界面：" and the class, calls fHand(data) when given and returns false.
    bool showUI(const std::string& cls, const Handler& rHand, const Handler& fHand = {}, const std::any& data = {},
                bool showLoading = true);
};

}  // namespace shell
