// Kelvanto_Android: layers, then the start-up chain, step by step in the order it runs.
#include "shell/Kelvanto_Android.h"

#include <algorithm>

#include "core/UserSettings.h"
#include "rank/manager/RankManager.h"
#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Device.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "shell/GameConst.h"
#include "shell/display/ui/UISubLevel.h"
#include "shell/display/ui/startMovie/AppStartMovie.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowUIEventVO.h"
#include "shell/game/utils/Process.h"
#include "shell/kest/myTools/DebugText.h"
#include "shell/kest/myTools/UIUtil.h"
#include "shell/manager/BoxManager.h"
#include "shell/manager/EffectManager.h"
#include "shell/manager/KeyboardManager.h"
#include "shell/manager/LoadConfigManager.h"
#include "shell/manager/LoadResourceManager.h"
#include "shell/manager/ServiceLinks.h"
#include "shell/manager/ScreenManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/vo/GameVO.h"
#include "spread/SpreadManager.h"

namespace shell {

namespace {
std::shared_ptr<rt::Container> layer(const char* name) {
    auto c = std::make_shared<rt::Container>();
    c->name = name;
    return c;
}
}  // namespace

Kelvanto_Android::Kelvanto_Android() {
    name = "Kelvanto_Android";
    ServiceLinks::connect();
    gameLayer = layer("gameLayer");
    addChild(gameLayer);
    // shared_from_this works only once a shared_ptr owns the object, so the steps that need it
    // wait for the stage instead of running in the constructor. The target test ignores events
    // about other objects.
    addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& e) {
        if (e.target == this) onAdded();
    }, false, 0, this);
}

Kelvanto_Android::~Kelvanto_Android() {
    // The bus handlers capture a raw this, so they have to go before the object does.
    MyEventDispatcher::forget(this);
    // The stage is held weakly: if it has already gone, its listeners went with it and there is
    // nothing to remove.
    if (auto s = resizeStage_.lock()) s->removeEventListenersOf(this);
}

// Uniform scale to the display root, centred: the design area keeps its shape, bars fill the rest.
void Kelvanto_Android::fitToStage() {
    auto& st = rt::Runtime::current().stage();
    const float w = static_cast<float>(st.stageWidth()), h = static_cast<float>(st.stageHeight());
    const float dw = static_cast<float>(AppVO::STAGE_WIDTH), dh = static_cast<float>(AppVO::STAGE_HEIGHT);
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
    const float s = std::min(w / dw, h / dh);
    scaleX = scaleY = s;
    x = (w - dw * s) / 2;
    y = (h - dh * s) / 2;
    if (auto ui = WindowManager::I().currentUI()) ui->fitBackdrop();
    if (BoxManager::exists()) BoxManager::I().fitDim();
    if (uiLayer)
        if (auto m = std::dynamic_pointer_cast<AppStartMovie>(uiLayer->getChildByName("AppStartMovie"))) m->fitBackdrop();
}

// 2. On the display: flags, the analytics client, then the configuration.
void Kelvanto_Android::onAdded() {
    // The chain starts once: being added to the stage again finds a later state and returns.
    if (state_ != Stage::Constructed) return;
    state_ = Stage::OnDisplay;
    auto& rt = rt::Runtime::current();
    AppVO::ROOT = std::static_pointer_cast<rt::Container>(shared_from_this());
    AppVO::STAGE = rt.stagePtr();
    AppVO::ANDROID = rt.device().profile().ANDROID;
    AppVO::IS_PC = rt.device().profile().IS_PC;
    // The player's sound switches, before anything can make a sound.
    core::UserSettings::I().load();
    remote::RemoteParamsManager::I().init(GameConst::TAVREL_KEY());
    // The callback uses init's default arguments, so jobPath is empty on this route.
    config_ = std::make_unique<LoadConfigManager>([this] { init(); });
}

// 3. Scale to the display root, then the layers.
void Kelvanto_Android::init(const std::string& jobPath, const std::any&) {
    if (state_ != Stage::OnDisplay) return;
    fitToStage();
    AppVO::ROOT = std::static_pointer_cast<rt::Container>(shared_from_this());
    AppVO::STAGE = rt::Runtime::current().stagePtr();
    GameConst::setDIR_ROOT(jobPath + GameConst::DIR_ROOT());
    gogogo();
}

void Kelvanto_Android::gogogo() {
    // firstStart accepts only this state, so it is set before anything below can lead to that
    // call.
    state_ = Stage::LayersBuilt;
    auto& bus = MyEventDispatcher::I();
    // This handler takes itself off the bus, so the screen metrics come from the stage size at the
    // first dispatch, which firstStart makes.
    bus.addEventListener(MyEvent::STAGE_SCREEN_INIT, [this](MyEvent&) {
        MyEventDispatcher::I().removeEventListener(MyEvent::STAGE_SCREEN_INIT, this);
        auto& st = rt::Runtime::current().stage();
        AppVO::initScreen(st.stageWidth(), st.stageHeight());
    }, false, 0, false, this);
    // Both routes out of firstStart arrive here: debug mode sends the event without data, the
    // start movie sends itself along.
    bus.addEventListener(MyEvent::START_APP, [this](MyEvent& e) { startAppHandler(e.data); }, false, 0, false, this);

    if (GameConst::DEBUG_MODE) {
        debugLayer = layer("debugLayer");
        addChild(debugLayer);
        DebugText::I().create(debugLayer, 1.5f);
    }
    uiLayer = layer("uiLayer");
    blackLayer = layer("blackLayer");
    boxLayer = layer("boxLayer");
    effectBlackLayer = layer("effectBlackLayer");
    effectLayer = layer("effectLayer");
    // Later children are drawn over earlier ones, so boxes cover the interface and effects cover
    // boxes, each with its black layer directly beneath it.
    for (auto& l : {uiLayer, blackLayer, boxLayer, effectBlackLayer, effectLayer}) gameLayer->addChild(l);
    WindowManager::I().setContent(uiLayer);
    BoxManager::I().setLayers(blackLayer, boxLayer);
    EffectManager::I().setLayers(effectBlackLayer, effectLayer);
    UIUtil::close(*effectLayer);
    if (debugLayer) addChild(debugLayer);  // on top of everything the app draws

    auto& rt = rt::Runtime::current();
    if (AppVO::ANDROID) keys_ = std::make_unique<KeyboardManager>(rt.stagePtr());
    auto self = std::static_pointer_cast<Kelvanto_Android>(shared_from_this());
    if (rt.device().profile().supportsOrientationChange) {
        screens_ = std::make_unique<ScreenManager>(rt.stagePtr(), uiLayer, self);
    } else {
        // Without orientation changes nothing would run the first start: run it after the same wait.
        timers_.setTimeout(ScreenManager::SWITCH_DELAY_MS, [this] { firstStart(); });
    }
}

// 4. First start: device kind, fit, start movie.
void Kelvanto_Android::firstStart() {
    if (state_ != Stage::LayersBuilt) return;
    state_ = Stage::ScreenSetUp;
    MyEventDispatcher::I().dispatchEvent(MyEvent::STAGE_SCREEN_INIT);
    auto& st = rt::Runtime::current().stage();
    // One scale for both axes: art never stretches; where the screen's shape differs from the
    // design's, the bars show the screens' own extended backgrounds.
    fitToStage();
    // The device kind stays as chosen now; a later resize (a desktop window) only fits the root again.
    st.addEventListener(rt::Event::RESIZE, [this](rt::Event&) { fitToStage(); }, false, 0, this);
    resizeStage_ = rt::Runtime::current().stagePtr();
    if (GameConst::DEBUG_MODE) {
        MyEventDispatcher::I().dispatchEvent(MyEvent::START_APP);
        return;
    }
    auto movie = std::make_shared<AppStartMovie>();
    movie->name = "AppStartMovie";
    movie->setPosition(AppVO::CENTER_POINT());
    movie->autoSize(static_cast<float>(AppVO::STAGE_WIDTH), static_cast<float>(AppVO::STAGE_HEIGHT));
    uiLayer->addChild(movie);
    movie->fitBackdrop();
    movie->run([](const std::shared_ptr<AppStartMovie>& m) {
        MyEventDispatcher::I().dispatchEvent(MyEvent::START_APP, m);
    });
}

// 5. Loading: save file, then game list.
void Kelvanto_Android::startAppHandler(const std::any& movie) {
    if (state_ != Stage::ScreenSetUp) return;
    state_ = Stage::Loading;
    // The pointer form of any_cast gives null for an empty or different payload instead of
    // throwing, so a debug start leaves startMovie empty.
    if (auto* m = std::any_cast<std::shared_ptr<AppStartMovie>>(&movie)) startMovie = *m;
    MyEventDispatcher::I().removeEventListener(MyEvent::START_APP, this);
    // Exactly two continuations are handed over: loaded carries the chain on, listFailed ends it
    // on an error screen.
    resources_ = std::make_unique<LoadResourceManager>([this] { loaded(); }, 0,
                                                       [this](const std::string& url) { listFailed(url); });
}

// 6. Loaded: the frame process, then the wait.
void Kelvanto_Android::loaded() {
    state_ = Stage::Loaded;
    Process::I().start();
    // Debug mode goes on at once. Otherwise the start movie is kept through the wait, since
    // services is what removes it.
    if (GameConst::DEBUG_MODE) services();
    else timers_.setTimeout(SERVICES_DELAY_MS, [this] { services(); });
}

// 7. Services, then 8. the map.
void Kelvanto_Android::services() {
    state_ = Stage::ServicesReady;
    if (startMovie) {
        startMovie->destory();
        startMovie.reset();
    }
    auto& params = remote::RemoteParamsManager::I();
    params.configParamsUpdateSuccess();
    remote::AdvertisementManager::I().init();
    auto stage = rt::Runtime::current().stagePtr();
    if (!params.spread.empty() && params.spread != "null")
        spread::SpreadManager::I().init(stage, nullptr, params.spread, params.spreadCountPerDay);
    if (params.useRank) {
        auto& rank = rank::RankManager::I();
        rank.init(stage, nullptr, GameConst::RANK_GAME_ID);
        auto it = GameVO::I().playList.find(GameConst::GAME_TYPE);
        if (it != GameVO::I().playList.end())
            for (auto& [id, play] : it->second) rank.registerRank(id, play.name, false, "", "");
    }
    MyEventDispatcher::I().dispatchEvent(MyEvent::SHOW_MUST_UI, ShowUIEventVO("UIMap1"));
    // The start movie's rasters go once the map has drawn: every game's round starts from the map's
    // own footprint.
    rt::Runtime::current().releaseIdleMemory();
}

// Without the game list the app has nothing to offer: say so on a full screen, naming the file.
void Kelvanto_Android::listFailed(const std::string& url) {
    // None of the steps that check the state accept this one, so the chain stops here.
    state_ = Stage::ListFailed;
    if (startMovie) {
        startMovie->destory();
        startMovie.reset();
    }
    rt::Log::print("游戏列表无法读取：" + url);
    auto screen = std::make_shared<rt::Container>();
    screen->name = "LoadFailScreen";
    // Sizes are in design units, because the root's scale already maps them to the stage.
    const float w = static_cast<float>(AppVO::STAGE_WIDTH), h = static_cast<float>(AppVO::STAGE_HEIGHT);
    auto bg = std::make_shared<rt::Shape>();
    bg->fillRect(0, 0, w, h, 0x8fd3ff);
    // The dark panel is 4 units larger on each side than the light one drawn over it (728x288
    // against 720x280), which leaves a 4-unit border. The radii, 36 and 32, differ by the same 4
    // so the corners stay even.
    bg->fillRoundRect(w / 2 - 364, h / 2 - 144, 728, 288, 36, 0x3b2a1a);
    bg->fillRoundRect(w / 2 - 360, h / 2 - 140, 720, 280, 32, 0xfff6e0);
    screen->addChild(bg);
    auto text = std::make_shared<rt::TextField>();
    text->name = "message_txt";
    rt::TextField::Format f;
    f.size = 30;
    f.color = 0x3b2a1a;
    f.align = rt::TextField::Align::Center;
    f.leading = 10;
    text->setFormat(f);
    text->multiline = text->wordWrap = true;
    text->fieldWidth = 660;
    text->fieldHeight = 220;
    // Half of the 660 field width, which centres the text and leaves 30 units to each side of the
    // 720-wide panel.
    text->x = w / 2 - 330;
    text->y = h / 2 - 60;
    text->setText("游戏列表无法读取，请重新安装应用。\n" + url);
    screen->addChild(text);
    uiLayer->addChild(screen);
}

}  // namespace shell
