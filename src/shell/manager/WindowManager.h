#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "shell/util/ObjectCache.h"
#include "core/Single.h"

namespace rt { class Container; class Stage; }

namespace shell {

class UIBase;
class UISubLevel;

// The screen manager: one screen at a time in `content`, a history of screen classes for going
// back, a cache of screen instances, and the banner rule after every change.
class WindowManager : public core::Single<WindowManager> {
public:
    WindowManager();
    ~WindowManager();

    // Binds a screen class (kind "ui") to its factory; see LoadUIManager.
    static bool bindUI(const std::string& cls, std::function<std::shared_ptr<UIBase>()> factory);

    // The screen layer. Also listens on its stage for the framework's pause and close events.
    void setContent(const std::shared_ptr<rt::Container>& c);
    std::shared_ptr<rt::Container> content() const { return content_.lock(); }

    bool useBackKey = true;
    std::shared_ptr<UISubLevel> lastUI;
    bool isChanging = false;
    ObjectCache oc;
    std::vector<std::string> list;  // history, most recent last

    // The bottom-most child of the content when it is a screen, else none.
    std::shared_ptr<UISubLevel> currentUI() const;
    void showUI(const std::string& cls, int showType = 0, const std::any& data = {});
    // Shows `cls` in place of the current screen and forgets the history (the rest screen and back).
    void replaceUI(const std::string& cls);
    // Which screen stands for a requested class (the play limit's rest screen for the map); none: itself.
    std::function<std::string(const std::string&)> redirect;

private:
    void request(const std::string& cls, const std::any& data, int showType);
    void prev();
    void backKey();
    void hideLastUI();
    void applyBanner();
    std::weak_ptr<rt::Container> content_;
    std::weak_ptr<rt::Stage> stage_;
    rt::ListenerId pauseId_ = 0, closeId_ = 0;
};

}  // namespace shell
