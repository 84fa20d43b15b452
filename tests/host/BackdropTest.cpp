// The started app on screens whose shape is not the design's: the root keeps its proportions and
// the bands beside it show the current screen's own background extended (the map's ground, the
// host's sky and hills), never the clear colour; after a resize nothing of the old layout stays.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <filesystem>
#include <ostream>
#include <string>

#include "HostFixture.h"
#include "runtime/BitmapData.h"
#include "runtime/Compositor.h"
#include "runtime/ImageCodec.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/box/BoxBase.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/kest/myTools/EmptySprite.h"
#include "shell/manager/BoxManager.h"
#include "support/Pictures.h"

using namespace shell;

namespace {

struct Screen {
    int w, h;
    const char* name;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

const char* const kGames[] = {"Zav_oraku", "Zav_skyvek", "Zav_bopkin", "Zav_zoomra",
                              "Zav_numbrel", "Zav_shellop", "Zav_clawbee"};

class Backdrop : public hosttest::HostFixture {
protected:

    void TearDown() override {
        for (const char* g : kGames) LoadGameManager::unregisterGame(g);
        if (app) app->removeFromParent();
        app.reset();
        HostFixture::TearDown();
    }
    // The app drawn on a w x h screen, on its map; every building opens a stand-in game that draws nothing.
    void startOn(int w, int h) {
        runtime = std::make_unique<rt::Runtime>(headlessOptions(w, h, true));
        ASSERT_TRUE(runtime->compositor());
        rt::Log::setSink([this](const std::string& l) { logLines.push_back(l); });
        ShellScreens::bindAll();
        for (const char* g : kGames)
            LoadGameManager::registerGame(g, [this] {
                lastGame = std::make_shared<hosttest::FakeGame>();
                return lastGame;
            });
        app = std::make_shared<Kelvanto_Android>();
        runtime->stage().addChild(app);
        ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
        for (int id = 1; id <= 7; ++id)
            if (!GameVO::I().playList[1].count(id)) GameVO::I().playList[1][id] = PlayVO{1, id, "game", 0, "g/"};
        runtime->runFrames(2);
    }
    rt::BitmapData drawn() {
        rt::BitmapData shown;
        runtime->compositor()->render();
        EXPECT_TRUE(runtime->compositor()->readPixels(shown));
        return shown;
    }
    // Columns [x0, x1) of the picture: how many pixels are the clear colour, and how many are not `ok`.
    template <class Ok>
    void expectColumns(const rt::BitmapData& p, int x0, int x1, Ok ok, const std::string& what) {
        int clear = 0, odd = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t v = p.pixels()[std::size_t(y) * std::size_t(p.width()) + std::size_t(x)] & 0xffffff;
                clear += v == 0;
                odd += !ok(v);
            }
        EXPECT_EQ(clear, 0) << what << ": pixels of the clear colour in columns " << x0 << "-" << x1;
        EXPECT_EQ(odd, 0) << what << ": pixels unlike the background in columns " << x0 << "-" << x1;
    }
    // Compared with its reference, and written under build/shots/backdrop/ for the eye.
    void keep(const rt::BitmapData& p, const std::string& name) {
        const auto dir = std::filesystem::path(KV_SHOTS_DIR) / "backdrop";
        std::filesystem::create_directories(dir);
        rt::ImageCodec::savePng(p, (dir / (name + ".png")).string());
        kvsupport::expectPicture(p, "backdrop/" + name);
    }
    static bool grass(std::uint32_t v) {
        const int r = int(v >> 16) & 255, g = int(v >> 8) & 255, b = int(v) & 255;
        return g > r && g > b;
    }
    static bool notClear(std::uint32_t v) { return v != 0; }
};

class Screens : public Backdrop, public testing::WithParamInterface<Screen> {};

// The map and the host, each on the whole screen: the edges of the picture are the screen's background.
TEST_P(Screens, TheMapAndTheHostFillTheScreen) {
    const Screen s = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOn(s.w, s.h));
    const auto map = drawn();
    expectColumns(map, 0, 2, grass, "the map's left edge");
    expectColumns(map, s.w - 2, s.w, grass, "the map's right edge");
    keep(map, std::string("map_") + s.name);

    ASSERT_TRUE(launch(7));
    ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 30));
    runtime->runFrames(4);
    const auto game = drawn();
    expectColumns(game, 0, 2, notClear, "the host's left edge");
    expectColumns(game, s.w - 2, s.w, notClear, "the host's right edge");
    keep(game, std::string("host_") + s.name);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screens,
                         testing::Values(Screen{1024, 768, "1024x768"}, Screen{1136, 640, "1136x640"},
                                         Screen{1920, 1080, "1920x1080"}, Screen{1920, 1200, "1920x1200"}),
                         [](const testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

// A window made 900 x 500 after the start: the design (1024 x 768) keeps its shape in the middle and
// the bands beside it, 116 px each, are the map's ground, then the host's background; the map's art
// drawn for the old size leaves nothing there.
TEST_F(Backdrop, AfterAResizeTheBandsShowTheCurrentScreensBackground) {
    ASSERT_NO_FATAL_FAILURE(startOn(1024, 768));
    drawn();
    runtime->stage().resize(900, 500);
    runtime->runFrames(1);
    const auto map = drawn();
    ASSERT_EQ(map.width(), 900);
    expectColumns(map, 0, 100, grass, "the left band");
    expectColumns(map, 800, 900, grass, "the right band");
    keep(map, "map_resized_900x500");

    ASSERT_TRUE(launch(7));
    ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 30));
    runtime->runFrames(4);
    const auto game = drawn();
    expectColumns(game, 0, 100, notClear, "the host's left band");
    expectColumns(game, 800, 900, notClear, "the host's right band");
    keep(game, "host_resized_900x500");
}

// A box open while the window changes: its dim covers the new screen whole, bands included.
TEST_F(Backdrop, ABoxDimCoversTheScreenAfterAResize) {
    ASSERT_NO_FATAL_FAILURE(startOn(1024, 768));
    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);
    tap(*map->skinChild("setting_btn"));
    ASSERT_TRUE(stepUntil([&] { return BoxManager::I().box != nullptr; }, 24 * 2));
    for (auto [w, h] : {std::pair{900, 500}, std::pair{1920, 1200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        runtime->stage().resize(w, h);
        runtime->runFrames(1);
        ASSERT_TRUE(BoxManager::I().box && BoxManager::I().box->black);
        const rt::Rect r = BoxManager::I().box->black->getBounds(nullptr);
        EXPECT_LE(r.x, 0.f);
        EXPECT_LE(r.y, 0.f);
        EXPECT_GE(r.x + r.width, float(w));
        EXPECT_GE(r.y + r.height, float(h));
    }
}

}  // namespace
