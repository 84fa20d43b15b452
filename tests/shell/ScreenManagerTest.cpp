// Screen manager: history, dropped requests, cache reuse, page sound, banner rule, back rule.
#include "ShellFixture.h"

#include "remote/manager/AdvertisementManager.h"
#include "runtime/PointerEvent.h"
#include "shell/display/ui/UISubLevel.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowUIEventVO.h"
#include "shell/manager/LoadUIManager.h"
#include "shell/manager/WindowManager.h"

using namespace shell;
using namespace shelltest;

namespace {

template <const char* Name, bool Map>
class TestScreen : public UISubLevel {
public:
    TestScreen() : UISubLevel(skin()) { ++built; }
    std::string className() const override { return Name; }
    bool isMapScreen() const override { return Map; }
    void setData(std::any d) override {
        UISubLevel::setData(d);
        // Having a parent at this moment means the screen is already in the display, which lets a
        // test check the order of showing and passing data.
        dataSetWhileShown = parent() != nullptr;
    }
    bool dataSetWhileShown = false;
    // Each instantiation has its own counter, so map and game are counted apart. It outlives a
    // test and is reset in SetUp.
    static inline int built = 0;

private:
    // A skin with a back button, so taps can be driven.
    static std::shared_ptr<rt::DisplayObject> skin() {
        auto s = std::make_shared<rt::Container>();
        auto b = std::make_shared<rt::Container>();
        // The screen finds its back button by this child name.
        b->name = "back_btn";
        s->addChild(b);
        return s;
    }
};
// A named array at namespace scope is used because a string literal cannot be a template argument.
constexpr char kMap[] = "UIMap1";
constexpr char kGame[] = "UIGame";
using MapScreen = TestScreen<kMap, true>;
using GameScreen = TestScreen<kGame, false>;

class Screens : public ShellFixture {
protected:
    std::shared_ptr<rt::Container> layer;
    std::vector<std::string> toolbar;

    void SetUp() override {
        ShellFixture::SetUp();
        boot();
        layer = std::make_shared<rt::Container>();
        runtime->stage().addChild(layer);
        WindowManager::I().setContent(layer);
        WindowManager::bindUI("UIMap1", [] { return std::make_shared<MapScreen>(); });
        WindowManager::bindUI("UIGame", [] { return std::make_shared<GameScreen>(); });
        MapScreen::built = GameScreen::built = 0;
        // Records the name carried by each toolbar update, giving the tests a log of the screen
        // changes in order.
        MyEventDispatcher::I().addEventListener(MyEvent::UPDATE_TOOL_BAR, [this](MyEvent& e) {
            toolbar.push_back(std::any_cast<std::string>(e.data));
        });
    }
    void TearDown() override {
        // The bindings must go before the fixture does: one test binds a factory that captures
        // this.
        LoadUIManager::unbind("UIMap1");
        LoadUIManager::unbind("UIGame");
        layer.reset();
        ShellFixture::TearDown();
    }
    void send(const char* type, const std::string& cls = "", std::any data = {}) {
        // An empty class name sends the bare event without a ShowUIEventVO, which is how going
        // back and the back key are requested.
        if (cls.empty()) MyEventDispatcher::I().dispatchEvent(type);
        else MyEventDispatcher::I().dispatchEvent(type, ShowUIEventVO(cls, std::move(data)));
    }
    std::string current() {
        auto c = WindowManager::I().currentUI();
        return c ? c->className() : "";
    }
};

}  // namespace

TEST_F(Screens, MapToGameAndBackKeepsTheMapInstanceAndPlaysThePageSoundTwice) {
    auto& ads = remote::AdvertisementManager::I();
    send(MyEvent::SHOW_MUST_UI, "UIMap1");
    ASSERT_EQ(current(), "UIMap1");
    auto map = WindowManager::I().currentUI();
    // The first screen has nothing to return to, so it adds no history, and it plays no page sound
    // either.
    EXPECT_TRUE(WindowManager::I().list.empty());
    EXPECT_EQ(soundPlays("sound_change_page"), 0);
    EXPECT_EQ(ads.bannerRequests, 1);
    EXPECT_TRUE(ads.lastBannerTop);

    send(MyEvent::NEXT_UI, "UIGame", 42);
    ASSERT_EQ(current(), "UIGame");
    EXPECT_EQ(layer->numChildren(), 1) << "the old screen left the display";
    EXPECT_EQ(WindowManager::I().list, std::vector<std::string>{"UIMap1"});
    EXPECT_EQ(soundPlays("sound_change_page"), 1);
    EXPECT_EQ(ads.bannerHides, 1) << "banner hidden on the game host";
    auto game = std::dynamic_pointer_cast<GameScreen>(WindowManager::I().currentUI());
    EXPECT_EQ(std::any_cast<int>(game->data()), 42);
    // The order matters for screens whose setData relies on being in the display already.
    EXPECT_TRUE(game->dataSetWhileShown) << "data arrives after the screen is shown";
    EXPECT_FALSE(map->mouseEnabled) << "the replaced screen was hidden";

    send(MyEvent::PREV_UI);
    ASSERT_EQ(current(), "UIMap1");
    // Comparing the pointers shows that the cached screen was reused, and the build count of 1
    // below confirms it.
    EXPECT_EQ(WindowManager::I().currentUI(), map) << "the same instance, from the cache";
    EXPECT_TRUE(map->mouseEnabled);
    EXPECT_TRUE(WindowManager::I().list.empty());
    EXPECT_EQ(soundPlays("sound_change_page"), 2);
    // Returning to the map asks for the banner again, since entering the game had hidden it.
    EXPECT_EQ(ads.bannerRequests, 2);
    EXPECT_EQ(MapScreen::built, 1);
    EXPECT_EQ(toolbar, (std::vector<std::string>{"UIMap1", "UIGame", "UIMap1"}));
}

TEST_F(Screens, RequestForTheShownClassOrDuringAChangeIsDropped) {
    send(MyEvent::SHOW_MUST_UI, "UIMap1");
    // Emptied so that any entry found afterwards must come from the repeated request.
    toolbar.clear();
    send(MyEvent::NEXT_UI, "UIMap1");
    EXPECT_TRUE(toolbar.empty());
    EXPECT_TRUE(WindowManager::I().list.empty());

    // A request sent from inside a change is dropped, not queued.
    WindowManager::bindUI("UIGame", [this] {
        // The factory runs in the middle of the change to UIGame, so this request arrives while
        // isChanging is set.
        send(MyEvent::NEXT_UI, "UIMap1");
        return std::make_shared<GameScreen>();
    });
    send(MyEvent::NEXT_UI, "UIGame");
    EXPECT_EQ(current(), "UIGame");
    EXPECT_EQ(WindowManager::I().list, std::vector<std::string>{"UIMap1"});
    // The flag must be cleared when the change ends, or all later requests would be dropped as
    // well.
    EXPECT_FALSE(WindowManager::I().isChanging);
}

TEST_F(Screens, BackButtonOfAScreenGoesBack) {
    send(MyEvent::SHOW_MUST_UI, "UIMap1");
    send(MyEvent::NEXT_UI, "UIGame");
    auto game = WindowManager::I().currentUI();
    ASSERT_TRUE(game->back_btn);
    rt::PointerEvent click(rt::PointerEvent::CLICK, 0, 0, false);
    // The click goes straight to the button's content, so the test needs no layout or hit testing.
    game->back_btn->content->dispatchEvent(click);
    EXPECT_EQ(current(), "UIMap1");
}

TEST_F(Screens, BackWithEmptyHistoryIsIgnoredAndUnboundClassKeepsTheScreen) {
    send(MyEvent::SHOW_MUST_UI, "UIMap1");
    auto map = WindowManager::I().currentUI();
    // The history is empty after the first screen, so there is nothing to go back to and the map
    // stays usable.
    send(MyEvent::PREV_UI);
    EXPECT_EQ(WindowManager::I().currentUI(), map);
    EXPECT_TRUE(map->mouseEnabled);

    send(MyEvent::NEXT_UI, "UINowhere");
    // No factory is bound to this name. The request must fail without side effects: the old screen
    // stays shown and enabled, the history gains no entry and the changing flag is cleared.
    EXPECT_TRUE(logged("没有绑定界面：UINowhere"));
    EXPECT_EQ(WindowManager::I().currentUI(), map);
    EXPECT_TRUE(map->mouseEnabled) << "still usable";
    EXPECT_TRUE(WindowManager::I().list.empty());
    EXPECT_FALSE(WindowManager::I().isChanging);
    send(MyEvent::NEXT_UI, "UIGame");
    EXPECT_EQ(current(), "UIGame") << "the manager still works";
}

TEST_F(Screens, BackKeyRuleGoesBackOrQuitsOnTheFirstScreen) {
    send(MyEvent::KEY_BACK_DOWN);
    EXPECT_FALSE(runtime->quitRequested()) << "no current screen: ignored";
    send(MyEvent::SHOW_MUST_UI, "UIMap1");
    send(MyEvent::NEXT_UI, "UIGame");
    // With the flag off, the key is ignored even though the history holds a screen to return to.
    WindowManager::I().useBackKey = false;
    send(MyEvent::KEY_BACK_DOWN);
    EXPECT_EQ(current(), "UIGame");
    WindowManager::I().useBackKey = true;
    send(MyEvent::KEY_BACK_DOWN);
    EXPECT_EQ(current(), "UIMap1");
    EXPECT_FALSE(runtime->quitRequested());
    // The map is now current and the history is empty, so the same key that went back a moment ago
    // asks the runtime to quit, with exit code 0.
    send(MyEvent::KEY_BACK_DOWN);
    EXPECT_TRUE(runtime->quitRequested());
    EXPECT_EQ(runtime->exitCode(), 0);
}

TEST_F(Screens, FrameworkEventsOnTheDisplayRootAskForInterstitials) {
    auto& ads = remote::AdvertisementManager::I();
    // These events are dispatched on the stage and not on the bus, so the manager has to listen
    // there too. No screen needs to be shown for them to work.
    rt::Event pause(MyEvent::GAME_PAUSE_BY_USER);
    runtime->stage().dispatchEvent(pause);
    EXPECT_EQ(ads.interstitialRequests, 1);
    EXPECT_EQ(ads.lastInterstitialPro, 0);
    rt::Event close(MyEvent::GAME_CLOSE_BY_USER);
    runtime->stage().dispatchEvent(close);
    EXPECT_EQ(ads.interstitialRequests, 2);
    // Closing passes 20 where pausing passed 0, so the two requests can be told apart.
    EXPECT_EQ(ads.lastInterstitialPro, 20);
}
