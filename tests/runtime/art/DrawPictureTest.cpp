// The app's screens drawn frame after frame by a compositor with every saving on (covered draws
// skipped, snapped copies, art rasterised when it is put on the stage, nearest rasters during
// frames), against fresh compositors that draw the same moment with the savings off: the map, the
// whack-a-mole play, its end scene and the host's share panel, on the design size and on a wide
// screen where the game is kept in proportion (bands of the host's background beside it).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Bot.h"
#include "HostFixture.h"
#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/Zav_bopkin.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/BitmapData.h"
#include "runtime/Compositor.h"
#include "runtime/Shape.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/map/UIMap1.h"
#include "support/Pictures.h"

using namespace shell;

namespace {

struct Design {
    int w, h;
    bool fixGame;
    friend void PrintTo(const Design& d, std::ostream* os) {
        *os << d.w << "x" << d.h << (d.fixGame ? " kept in proportion" : " stretched");
    }
};

struct Diff {
    long differing = 0;  // pixels with a channel off by more than 16
    double mean = 0;     // mean absolute channel difference
    long total = 0;
};

Diff compare(const rt::BitmapData& a, const rt::BitmapData& b) {
    Diff d;
    if (a.width() != b.width() || a.height() != b.height()) {
        d.differing = d.total = 1;
        return d;
    }
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
        std::uint32_t p = a.pixels()[i], q = b.pixels()[i];
        int worst = 0;
        for (int s = 0; s < 24; s += 8) {
            int c = std::abs(int((p >> s) & 255) - int((q >> s) & 255));
            sum += c;
            worst = std::max(worst, c);
        }
        d.differing += worst > 16;
    }
    d.total = long(a.pixels().size());
    d.mean = sum / (3.0 * double(d.total));
    return d;
}

// Pixels of `b` with a channel outside the range of `a`'s 3 x 3 neighbourhood by more than 16: what a
// move of under a pixel cannot explain (a missing, added or recoloured piece of art).
long beyondNeighbours(const rt::BitmapData& a, const rt::BitmapData& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    const int w = a.width(), h = a.height();
    long n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t q = b.pixels()[std::size_t(y) * w + x];
            bool off = false;
            for (int s = 0; s < 24 && !off; s += 8) {
                int lo = 255, hi = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int px = std::clamp(x + dx, 0, w - 1), py = std::clamp(y + dy, 0, h - 1);
                        const int c = int((a.pixels()[std::size_t(py) * w + px] >> s) & 255);
                        lo = std::min(lo, c);
                        hi = std::max(hi, c);
                    }
                const int c = int((q >> s) & 255);
                off = c < lo - 16 || c > hi + 16;
            }
            n += off;
        }
    return n;
}

long exactDiffs(const rt::BitmapData& a, const rt::BitmapData& b) {
    if (a.pixels().size() != b.pixels().size()) return -1;
    long n = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) n += (a.pixels()[i] & 0xffffff) != (b.pixels()[i] & 0xffffff);
    return n;
}

class DrawPicture : public hosttest::HostFixture, public testing::WithParamInterface<Design> {
protected:
    std::unique_ptr<rt::Compositor> live;  // draws every frame, every saving on
    rt::Compositor::Stats worstPlayFrame;
    std::uint64_t playFrames = 0;
    bool inPlay = false;

    void TearDown() override {
        live.reset();
        LoadGameManager::unregisterGame("Zav_bopkin");
        if (app) app->removeFromParent();
        app.reset();
        bopkin::GameSingleton::destory();
        gamebase::GameManager::I()->destoryGame();
        remote::RemoteParamsManager::I().fixGame = false;
        HostFixture::TearDown();
    }
    void step() {
        runtime->step();
        // The end scene's first frame draws art that was put on the stage in this very step.
        if (inPlay && sceneName() != "SceneGame") inPlay = false;
        live->render();
        if (!inPlay) return;
        ++playFrames;
        const auto& f = live->lastFrame();
        worstPlayFrame.rasters = std::max(worstPlayFrame.rasters, f.rasters);
        worstPlayFrame.occluded = std::max(worstPlayFrame.occluded, f.occluded);
    }
    template <class F>
    bool stepUntil(F done, int limit) {
        for (int n = 0; n < limit && !done(); ++n) step();
        return done();
    }
    std::shared_ptr<rt::Container> gameRoot() {
        auto h = host();
        return h && h->game ? std::dynamic_pointer_cast<rt::Container>(h->game->displayObject()) : nullptr;
    }
    std::string sceneName() {
        auto sm = gamebase::SceneManager::peek();
        auto s = sm ? sm->scene() : nullptr;
        return s ? s->name() : "";
    }
    // The same moment drawn by a fresh compositor: no rasters from earlier frames, nothing prepared.
    rt::BitmapData fresh(bool occlusion, bool snapping, bool split = false) {
        auto c = rt::Compositor::createFor(runtime->stagePtr());
        c->occlusion = occlusion;
        c->snapping = snapping;
        c->splitOpaque = split;
        c->prepareOnAttach = false;
        c->render();
        rt::BitmapData bd;
        c->readPixels(bd);
        return bd;
    }
    void save(const rt::BitmapData& bd, const std::string& name) {
        const char* dir = std::getenv("KV_DRAW_SHOTS");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        rt::BitmapData copy = bd;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.pixels().data(), copy.width(), copy.height(), 32,
                                                            copy.width() * 4, SDL_PIXELFORMAT_ARGB8888);
        IMG_SavePNG(s, (std::string(dir) + "/" + name + ".png").c_str());
        SDL_FreeSurface(s);
    }
    // Occlusion changes no pixel; snapping moves snapped copies by under a pixel; the live frame
    // (every saving, rasters prepared and reused across frames, the nearest raster for a scale that is
    // still moving) differs from a fresh snapped draw only where art moves by under a pixel.
    void checkPicture(const std::string& name) {
        SCOPED_TRACE(name);
        // Art still being made in bands (a slow machine, a sanitizer build) is finished first and the
        // moment drawn again: the live frame is then made of exact rasters, as on a fast machine.
        if (live->preparing()) {
            while (!live->prepareSome(1e9)) {
            }
            live->render();
        }
        rt::BitmapData shown;
        ASSERT_TRUE(live->readPixels(shown));
        const rt::BitmapData plain = fresh(false, false), covered = fresh(true, false), snapped = fresh(false, true),
                             split = fresh(false, true, true);
        save(shown, name);
        save(plain, name + "_plain");
        save(snapped, name + "_snapped");
        const Design design = GetParam();
        kvsupport::expectPicture(shown, "draw/" + std::to_string(design.w) + "x" + std::to_string(design.h) + "_" + name);
        EXPECT_EQ(exactDiffs(plain, covered), 0);
        EXPECT_EQ(exactDiffs(snapped, split), 0) << "copying opaque parts unblended changes no pixel";
        const long total = long(shown.pixels().size());
        EXPECT_LE(double(beyondNeighbours(split, shown)), 0.0005 * double(total));
        EXPECT_LE(double(exactDiffs(shown, split)), 0.01 * double(total));
        // Snapped copies move by up to half a pixel: edges of art change, nothing else.
        EXPECT_LE(double(beyondNeighbours(plain, snapped)), 0.01 * double(total));
        const Diff d = compare(plain, snapped);
        EXPECT_LE(double(d.differing), 0.08 * double(d.total)) << d.differing << " of " << d.total;
        EXPECT_LT(d.mean, 4.0);
    }
};

TEST_P(DrawPicture, SavingsChangeNoPictureThroughAWholeRound) {
    const Design design = GetParam();
    for (const char* n : {"sound_b_click", "sound_b_star", "sound_b_win", "bopkin.s_game_name", "bopkin.s_bg",
                          "bopkin.s_next_word", "bopkin.s_right", "bopkin.s_wrong"})
        shelltest::spit(root / "app" / "sound" / (std::string(n) + ".wav"), kvsupport::silentWav(200));
    const std::string bank = shelltest::slurp(KV_BOPKIN_BANK);
    shelltest::spit(root / "app" / "lib1" / "que" / "chengyu" / "word.txt", bank);

    boot(design.w, design.h);
    remote::RemoteParamsManager::I().fixGame = design.fixGame;
    live = rt::Compositor::createFor(runtime->stagePtr());
    ASSERT_TRUE(live);
    live->continuous = true;
    // Work a loaded machine would push into later frames stays where a fast one does it.
    live->prepareBudgetMs = live->syncBudgetMs = 1e9;
    ShellScreens::bindAll();
    LoadGameManager::registerGame("Zav_bopkin", [] { return std::make_shared<bopkin::Zav_bopkin>(); });
    app = std::make_shared<Kelvanto_Android>();
    runtime->stage().addChild(app);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    stepUntil([] { return false; }, 24);
    checkPicture("map");

    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);
    tap(*map->skinChild("c3"));
    ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 30));
    auto h = host();
    auto start = gameRoot()->findByName("start_btn");
    ASSERT_TRUE(start);
    // The game's art is rasterised over its first frames (the host shows it once that is done).
    ASSERT_TRUE(stepUntil([&] { return !live->preparing(); }, 24 * 5));
    stepUntil([] { return false; }, 12);
    tap(*start);
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneGame"; }, 24));
    ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick; }, 24 * 5));

    inPlay = true;
    bktest::Bot bot(bopkin::GameSingleton::parseWords(bank));
    int frame = 0;
    while (sceneName() == "SceneGame" && frame < 24 * 110) {
        if (frame % 6 == 0) bot.act(*gameRoot(), runtime->stage());
        step();
        ++frame;
        if (frame == 24 * 20) {
            checkPicture("moles");
            // An opaque curtain three designs wide over the game: it hides the game's art, and the
            // game's mask cuts it to the game's area, so on the wide screen the host's background
            // still shows beside it.
            auto wide = std::make_shared<rt::Shape>();
            wide->fillRect(-1024, -768, 3072, 3 * 768, 0x8fd3ff);
            gameRoot()->addChild(wide);
            step();
            checkPicture("moles_wide_backdrop");
            wide->removeFromParent();
        }
    }
    inPlay = false;
    ASSERT_EQ(sceneName(), "SceneEnd");
    // Art was rasterised when the game loaded: no frame of the round rasterised any.
    EXPECT_GT(playFrames, 24u * 100);
    EXPECT_EQ(worstPlayFrame.rasters, 0u);
    // On the design size the game's background hides the host's; kept in proportion on the wide
    // screen, the bands beside the game show it (the pictures above would differ if it were skipped).
    if (!design.fixGame) {
        EXPECT_GE(worstPlayFrame.occluded, 1u);
    }
    // The end scene's large pictures are rasterised in bands over its first frames (drawn from small
    // rasters meanwhile): compared once they are in, a fixed moment on every machine.
    stepUntil([] { return false; }, 24);
    checkPicture("end");
    ASSERT_TRUE(stepUntil([&] { return h->uiShare != nullptr; }, 10));
    stepUntil([] { return false; }, 24);
    checkPicture("share");
    EXPECT_LE(live->leaves().textureBytes(), live->leaves().budgetBytes);
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawPicture, testing::Values(Design{1024, 768, false}, Design{1136, 640, true}),
                         [](const testing::TestParamInfo<Design>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h) +
                                    (i.param.fixGame ? "_fixGame" : "_stretch");
                         });

}  // namespace
