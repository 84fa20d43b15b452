// The app's start: the entry object Kelvanto_Android on the display root, which runs the start-up
// chain to the world map, and the script verb `expect screen CLASS`.
#include "app/AppEntry.h"

#include <memory>

#include "app/FrameDriver.h"
#include "app/GameRegistry.h"
#include "app/MemoryDriver.h"
#include "app/ParentsVerbs.h"
#include "app/SaveDriver.h"
#include "runtime/DisplayObject.h"
#include "runtime/Runtime.h"
#include "runtime/ScriptRunner.h"
#include "runtime/Stage.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/UISubLevel.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/manager/WindowManager.h"
#include "core/Single.h"

namespace {

// Lives on the display root and goes with it when the runtime shuts down: the shell's single
// instances and pools are released then, while the services they unhook from still exist.
class ShellLifetime : public rt::DisplayObject {
public:
    std::string className() const override { return "ShellLifetime"; }
    ~ShellLifetime() override {
        core::Singletons::releaseAll();
        shell::ObjectPool::clear();
    }
};

}  // namespace

void kvAppStart(rt::Runtime& runtime, rt::ScriptRunner* script) {
    rt::Stage& stage = runtime.stage();
    GameRegistry::registerBuiltGames();
    shell::ShellScreens::bindAll();
    auto lifetime = std::make_shared<ShellLifetime>();
    lifetime->name = "ShellLifetime";
    lifetime->visible = false;
    lifetime->mouseEnabled = false;
    stage.addChild(lifetime);
    stage.addChild(std::make_shared<shell::Kelvanto_Android>());

    if (!script) return;
    SaveDriver::addCommands(*script);
    MemoryDriver::addCommands(*script);
    FrameDriver::addCommands(*script);
    ParentsVerbs::addCommands(*script);
    script->addCommand("expect screen", [](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1) {
            error = "expect screen CLASS";
            return false;
        }
        auto cur = shell::WindowManager::exists() ? shell::WindowManager::I().currentUI() : nullptr;
        const std::string shown = cur ? cur->className() : "none";
        if (shown == args[0]) return true;
        error = "the current screen is " + shown + ", not " + args[0];
        return false;
    });
}
