// A headless runtime with the shell's screen manager on a screen layer, the host screen bound, a
// stand-in map as the first screen, and a game list of two games.
#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "contract/IZavGame.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/TipsEventVO.h"
#include "contract/ZavGameEvent.h"
#include "runtime/Container.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/UISubLevel.h"
#include "shell/display/ui/game/UIGame.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowEffectEventVO.h"
#include "shell/manager/LoadGameManager.h"
#include "shell/manager/LoadUIManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/vo/GameVO.h"
#include "support/TapCheck.h"

namespace hosttest {

// A game root that only records what the host does to it and sends what a test tells it to.
class FakeGame : public contract::IZavGame {
public:
    // The one display object the host places on screen. Listeners and sent events go through it
    // too, so a test and the host meet on the same object.
    std::shared_ptr<rt::Container> root = std::make_shared<rt::Container>();
    int inits = 0, destroys = 0;
    std::string jobPath, quePath;
    bool dataEmpty = false;
    bool parentAtInit = false;

    void init(const std::string& job, const std::string& que, std::any data) override {
        ++inits;
        jobPath = job;
        quePath = que;
        dataEmpty = !data.has_value();
        // Recorded during init because the parent can change afterwards; it tells whether the host
        // had already added the root by then.
        parentAtInit = root->parent() != nullptr;
    }
    void destroy() override { ++destroys; }
    std::shared_ptr<rt::DisplayObject> displayObject() override { return root; }
    // The last flag is ignored. The id comes from the root's own listener list, so unsubscribe
    // must hand it back to the same root.
    rt::ListenerId subscribe(const std::string& type, rt::Listener h, bool capture, int prio, bool) override {
        return root->addEventListener(type, std::move(h), capture, prio);
    }
    void unsubscribe(rt::ListenerId id) override { root->removeEventListener(id); }
    // As a game does: on its root, not bubbling.
    void send(const std::string& type, std::any data = {}) {
        contract::ZavGameEvent e(type, std::move(data));
        root->dispatchEvent(e);
    }
};

// Payloads as a game's AppVO sends them.
inline std::any share(int score) {
    contract::ShareButtonEventVO vo;
    // A score of -1 reports a game won without a score.
    vo.score = score;
    return vo.wrap();
}
inline std::any tip(std::string text) {
    contract::TipsEventVO vo;
    vo.text = std::move(text);
    return vo.wrap();
}

// Takes the real map's name, so code that returns to "UIMap1" lands here without needing the map's
// art or robot.
class FakeMap : public shell::UISubLevel {
public:
    FakeMap() : UISubLevel(std::make_shared<rt::Container>()) {}
    std::string className() const override { return "UIMap1"; }
    bool isMapScreen() const override { return true; }
};

class HostFixture : public shelltest::ShellFixture {
protected:
    std::shared_ptr<rt::Container> screens;
    std::shared_ptr<FakeGame> lastGame;
    int gamesBuilt = 0;
    std::vector<std::string> tips;
    std::shared_ptr<shell::Kelvanto_Android> app;  // the whole app, in tests that start it

    void TearDown() override {
        if (app) app->removeFromParent();
        app.reset();
        shell::LoadGameManager::unregisterGame("Zav_oraku");
        shell::LoadUIManager::unbind("UIMap1");
        lastGame.reset();
        if (screens) screens->removeFromParent();
        screens.reset();
        shelltest::ShellFixture::TearDown();
    }

    // Boots on a w x h design and shows the stand-in map.
    void start(int w = 1024, int h = 768) {
        boot(w, h);
        shell::AppVO::initScreen(w, h);
        screens = std::make_shared<rt::Container>();
        runtime->stage().addChild(screens);
        shell::WindowManager::I().setContent(screens);
        shell::ShellScreens::bindAll();
        shell::WindowManager::bindUI("UIMap1", [] { return std::make_shared<FakeMap>(); });
        shell::LoadGameManager::registerGame("Zav_oraku", [this] {
            ++gamesBuilt;
            lastGame = std::make_shared<FakeGame>();
            return lastGame;
        });
        auto& vo = shell::GameVO::I();
        vo.playList[1][1] = shell::PlayVO{1, 1, "翻牌", 0, "g1/"};
        vo.playList[1][3] = shell::PlayVO{1, 3, "打地鼠", 1, "g3/"};
        shell::MyEventDispatcher::I().addEventListener(shell::MyEvent::SHOW_EFFECT, [this](shell::MyEvent& e) {
            if (auto* effect = std::any_cast<shell::ShowEffectEventVO>(&e.data))
                if (auto* t = std::any_cast<std::string>(&effect->data)) tips.push_back(*t);
        });
        shell::WindowManager::I().showUI("UIMap1");
    }
    // The whole app on the display (after boot), building 1's game a stand-in (lastGame); true once
    // it shows its map.
    bool startAppOnMap() {
        shell::ShellScreens::bindAll();
        shell::LoadGameManager::registerGame("Zav_oraku", [this] {
            lastGame = std::make_shared<FakeGame>();
            return lastGame;
        });
        app = std::make_shared<shell::Kelvanto_Android>();
        runtime->stage().addChild(app);
        return stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12);
    }
    // Frames until done() holds, at most `limit`; whether it holds.
    template <class F>
    bool stepUntil(F done, int limit) {
        for (int n = 0; n < limit && !done(); ++n) runtime->step();
        return done();
    }
    std::shared_ptr<shell::UISubLevel> current() { return shell::WindowManager::I().currentUI(); }
    std::shared_ptr<shell::UIGame> host() { return std::dynamic_pointer_cast<shell::UIGame>(current()); }
    // Launches building `id`'s game as the map does on arrival.
    bool launch(int id) {
        shell::GameVO::I().curGameID = id;
        return shell::LoadGameManager::I().loadGame(shell::GameVO::I().playVO());
    }
    void tapAt(float x, float y) {
        runtime->stage().pointerDown(x, y);
        runtime->stage().pointerUp(x, y);
    }
    // A tap on the middle of o that must reach o (or one of its children); what it hit.
    rt::DisplayObjectPtr tap(const rt::DisplayObject& o) { return kvsupport::tapChecked(runtime->stage(), o); }
    std::vector<shelltest::fs::path> jpegs() const {
        std::vector<shelltest::fs::path> out;
        for (auto& f : shelltest::fs::directory_iterator(root / "documents"))
            if (f.path().extension() == ".jpg") out.push_back(f.path());
        return out;
    }
};

}  // namespace hosttest
