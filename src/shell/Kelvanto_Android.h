#pragma once
#include <any>
#include <memory>
#include <string>

#include "runtime/Clock.h"
#include "runtime/Container.h"

namespace rt { class Stage; }

namespace shell {

class AppStartMovie;
class KeyboardManager;
class LoadConfigManager;
class LoadResourceManager;
class ScreenManager;

// The app's entry object, a child of the display root. It builds the layer stack and runs the
// start-up chain: configuration, first landscape switch, screen metrics, start movie, save file,
// game list, a 3000 ms wait (none in debug mode), online parameters, advertising, leaderboard and
// cross-promotion, then the map.
class Kelvanto_Android : public rt::Container {
public:
    static constexpr double SERVICES_DELAY_MS = 3000;
    Kelvanto_Android();
    ~Kelvanto_Android() override;
    std::string className() const override { return "Kelvanto_Android"; }

    std::shared_ptr<rt::Container> gameLayer;
    std::shared_ptr<rt::Container> debugLayer;
    std::shared_ptr<AppStartMovie> startMovie;
    std::shared_ptr<rt::Container> uiLayer, blackLayer, boxLayer, effectBlackLayer, effectLayer;

    // Continuation of the configuration step.
    void init(const std::string& jobPath = "", const std::any& data = {});
    // The first-start step, run once by the orientation manager (or by the entry itself on a
    // platform without orientation changes).
    void firstStart();
    // After the first start: the root scaled uniformly into the display root and centred.
    void fitToStage();

    // Where the chain stands, for the debug console and tests.
    enum class Stage { Constructed, OnDisplay, LayersBuilt, ScreenSetUp, Loading, Loaded, ServicesReady, ListFailed };
    Stage state() const { return state_; }

private:
    void onAdded();
    void gogogo();
    void startAppHandler(const std::any& movie);
    void loaded();
    void services();
    void listFailed(const std::string& url);
    Stage state_ = Stage::Constructed;
    std::unique_ptr<LoadConfigManager> config_;
    std::unique_ptr<LoadResourceManager> resources_;
    std::unique_ptr<KeyboardManager> keys_;
    std::unique_ptr<ScreenManager> screens_;
    rt::TimerScope timers_;
    std::weak_ptr<rt::Stage> resizeStage_;
};

}  // namespace shell
