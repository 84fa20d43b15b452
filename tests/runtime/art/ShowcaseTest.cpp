#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stdlib.h>

#include "runtime/ArtLibrary.h"
#include "runtime/BitmapData.h"
#include "runtime/Clip.h"
#include "runtime/Compositor.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace fs = std::filesystem;

// The showcase module as the app shows it: loaded from the shipped assets, drawn by the headless
// compositor, read back as pixels.
class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        // A directory of its own: the two tests (and other build trees) run at the same time.
        std::string tmpl = (fs::temp_directory_path() / "kv-showcase-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        rt::Runtime::Options o;
        o.render = true;
        o.assetDir = KV_ART_TEST_ASSETS;  // the source assets: art/showcase.svg
        o.storageDir = (dir / "s").string();
        o.documentsDir = (dir / "d").string();
        runtime = std::make_unique<rt::Runtime>(o);
        ASSERT_TRUE(runtime->art().has("showcase.scene")) << "showcase art not found";
        EXPECT_TRUE(runtime->art().errors().empty()) << runtime->art().errors().front();
        scene = runtime->art().create("showcase.scene");
        runtime->stage().addChild(scene);
        scene->play();
    }
    void TearDown() override {
        scene.reset();
        runtime.reset();
        fs::remove_all(dir);
        rt::Log::setQuiet(false);
    }
    rt::BitmapData frame() {
        rt::BitmapData px;
        runtime->compositor()->render();
        EXPECT_TRUE(runtime->compositor()->readPixels(px));
        return px;
    }
    fs::path dir;
    std::unique_ptr<rt::Runtime> runtime;
    std::shared_ptr<rt::Clip> scene;
};

namespace {
struct Rgb {
    int r, g, b;
};
Rgb at(const rt::BitmapData& bd, int x, int y) {
    std::uint32_t p = bd.getPixel32(x, y);
    return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
}
int differing(const rt::BitmapData& a, const rt::BitmapData& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.getPixel32(x, y) != b.getPixel32(x, y);
    return n;
}
}  // namespace

TEST_F(ShowcaseTest, TheSceneDrawsItsPaletteAndAnimates) {
    auto a = frame();
    ASSERT_EQ(a.width(), 1024);
    Rgb sky = at(a, 20, 8), grass = at(a, 300, 740), sun = at(a, 860, 110), button = at(a, 430, 372);
    EXPECT_NEAR(sky.r, 0x8f, 16);
    EXPECT_NEAR(sky.b, 0xff, 8);
    EXPECT_NEAR(grass.g, 0xcf, 20);
    EXPECT_LT(grass.r, 150);
    EXPECT_GT(sun.r, 240);
    EXPECT_GT(sun.g, 190);
    EXPECT_LT(sun.b, 170);
    EXPECT_GT(button.r, 220);  // coral
    EXPECT_LT(button.b, 130);
    // The title is text drawn by the text renderer: dark glyph pixels inside the yellow banner.
    int ink = 0;
    for (int y = 60; y < 120; ++y)
        for (int x = 280; x < 750; ++x) ink += at(a, x, y).r < 100;
    EXPECT_GT(ink, 1500);

    runtime->runFrames(3);
    auto b = frame();
    EXPECT_GT(differing(a, b, 760, 30, 960, 230), 200);  // the sun's rays turned
    EXPECT_GT(differing(a, b, 64, 264, 296, 320), 200);  // the stripes slid under the ticker's mask
    EXPECT_EQ(differing(a, b, 232, 264, 310, 270) - differing(a, b, 232, 264, 296, 270), 0);  // not past it
    EXPECT_EQ(differing(a, b, 0, 700, 60, 768), 0);      // the meadow stays put
}

TEST_F(ShowcaseTest, TheButtonsLabelIsOneFieldOnEveryFrame) {
    auto btn = scene->getChild<rt::Clip>("play_btn");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->totalFrames(), 3);
    auto label = btn->getChild<rt::TextField>("label_txt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "开始 Play");
    float upY = label->y;
    btn->gotoAndStop("down");
    EXPECT_EQ(btn->getChild<rt::TextField>("label_txt"), label);
    EXPECT_FLOAT_EQ(label->y, upY + 8);
    btn->gotoAndStop("disabled");
    EXPECT_EQ(btn->getChild<rt::TextField>("label_txt"), label);
    EXPECT_FLOAT_EQ(label->y, upY);
    auto px = frame();
    Rgb grey = at(px, 430, 372);
    EXPECT_LT(std::abs(grey.r - grey.b), 40);  // the disabled face is grey
}

TEST_F(ShowcaseTest, TheOffscreenTargetFollowsTheStageSize) {
    runtime->stage().resize(512, 384);
    scene->scaleX = scene->scaleY = 0.5f;
    auto px = frame();
    EXPECT_EQ(px.width(), 512);
    EXPECT_EQ(px.height(), 384);
    Rgb sun = at(px, 430, 55);  // the sun at half size
    EXPECT_GT(sun.r, 240);
    EXPECT_LT(sun.b, 170);
}
