// Every scene on the three design sizes, as the host fits the 1024 x 768 game into them (on the
// wide ones both letterboxed and stretched), written as PNGs to look at by eye. The device's design
// is shown whole, scaled into the test stage, with its bars dark. Checks what a child must reach:
// the buttons and the whole flight area inside the visible game.
#include "SkyvekFixture.h"
#include "support/Shots.h"

using namespace skyvek;

namespace {

using kvsupport::Device;

class Shots : public kvsupport::DeviceShots<svtest::SkyvekFixture> {
protected:
    // The visible game on the stage.
    rt::Rect gameOnStage() const {
        rt::Point a = host->localToGlobal({0, 0}), b = host->localToGlobal({1024, 768});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // A named button wholly inside the visible game, at least 64 design px each way.
    void expectReachable(const std::string& name) {
        auto o = find(name);
        ASSERT_TRUE(o) << name;
        rt::Rect r = o->getBounds(nullptr), g = gameOnStage();
        EXPECT_GE(r.x, g.x - 0.5f) << name;
        EXPECT_GE(r.y, g.y - 0.5f) << name;
        EXPECT_LE(r.x + r.width, g.x + g.width + 0.5f) << name;
        EXPECT_LE(r.y + r.height, g.y + g.height + 0.5f) << name;
        rt::Rect design = o->getBounds(host.get());
        EXPECT_GE(design.width, 64) << name;
        EXPECT_GE(design.height, 64) << name;
    }

    // The field at its busiest: four enemies and the boss with its beam, bullets of every kind,
    // both pick-ups, clouds, a hit enemy's life bar.
    void fill() {
        auto s = game();
        for (auto p : std::vector<std::shared_ptr<Plane>>(Plane::list())) p->dispose();
        auto boss = std::static_pointer_cast<Boss>(spawn(0, 1100, 330));
        ASSERT_TRUE(framesUntil([&] { return boss->shootStatus() == Boss::SHOOT_CHARGE; }, 24 * 4));
        spawn(1, 860, 200);
        spawn(2, 1000, 650);
        spawn(3, 780, 560);
        auto big = spawn(4, 1060, 460);
        for (int i = 0; i < 12; ++i) bullet(i % 3 + 1, 300.f + 50.f * i, 200.f + (i * 83) % 480, 0, 0);
        for (int i = 0; i < 5; ++i) bullet(0, 240.f + 60.f * i, tibo()->y() + 6, 0, 0);
        for (int id : {Tool::HP, Tool::TIME}) {
            auto t = gs()->getTool(id);
            t->setPosition({420.f + 200.f * id, 250.f + 120.f * id});
            s->containerPlane()->addChild(t->content());
            t->init();
        }
        big->hurt(2);
        boss->hurt(9);
        ASSERT_TRUE(framesUntil([&] { return boss->shootStatus() == Boss::SHOOT_FIRE; }, 24 * 2));
        frames(3);
    }
};

TEST_P(Shots, EveryScene) {
    render = true;
    launch();
    fit(GetParam());
    frames(2);
    ASSERT_EQ(sceneName(), "SceneCover");
    snap("cover");
    expectReachable("start_btn");
    expectReachable("help_btn");
    expectReachable("back_btn");
    ASSERT_TRUE(tapNamed("help_btn"));
    frames(2);
    ASSERT_EQ(sceneName(), "SceneHelp");
    snap("help");
    expectReachable("back_btn");
    ASSERT_TRUE(tapNamed("back_btn"));
    frames(2);
    ASSERT_TRUE(tapNamed("start_btn"));
    frames(30);
    snap("countdown");
    ASSERT_TRUE(framesUntil([&] { return game() && game()->playing(); }, 24 * 6));
    game()->enermyCreator()->stop();
    fill();
    snap("play");
    // The whole flight area is on the visible game.
    const auto& b = game()->bounds();
    rt::Point tl = host->globalToLocal(game()->content()->localToGlobal({float(b.bLeft), float(b.bUp)}));
    rt::Point br = host->globalToLocal(game()->content()->localToGlobal({float(b.bRight), float(b.bDown)}));
    EXPECT_GE(tl.x, 0);
    EXPECT_GE(tl.y, 0);
    EXPECT_LE(br.x, 1024);
    EXPECT_LE(br.y, 768);

    game()->timer()->setCurTime(119);
    ASSERT_TRUE(framesUntil([&] { return sceneName() == "SceneEnd"; }, 24 * 4));
    frames(30);
    snap("end");
    expectReachable("cover_btn");
}

INSTANTIATE_TEST_SUITE_P(Devices, Shots,
                         ::testing::Values(Device{"1024x768", 1024, 768, true}, Device{"960x640_fit", 960, 640, true},
                                           Device{"960x640_stretch", 960, 640, false},
                                           Device{"1136x640_fit", 1136, 640, true},
                                           Device{"1136x640_stretch", 1136, 640, false}),
                         kvsupport::deviceTestName);

}  // namespace
