// The robot's walk on the virtual clock: speed, cell centres, direction and depth order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/display/ui/map/MapRange.h"
#include "shell/display/ui/map/Robot.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/game/utils/Process.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "core/Single.h"

using namespace shell;

namespace {

// Walks a robot over plain open ground with no map screen around it, so positions and frame counts
// follow from the cell size alone. Arrivals are collected in the order they are sent.
class RobotWalk : public testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = true;
        run_ = std::make_unique<rt::Runtime>(o);
        ASSERT_TRUE(run_->art().loadModule(std::string(KV_MAP_TEST_ART) + "/map.svg"));
        Process::I().start();
        // A 960 x 640 open range of 15 x 32 cells: 30 px wide, 42.67 px high.
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kv=\"https://kelvanto.app/art\">"
                                "<g kv:symbol=\"t.open\"><rect x=\"0\" y=\"0\" width=\"960\" height=\"640\" fill=\"#7ccf5a\"/></g></svg>";
        ASSERT_TRUE(run_->art().loadModuleFromString(svg, "t.svg"));
        world = std::make_shared<rt::Container>();
        run_->stage().addChild(world);
        auto rangeArt = run_->art().create("t.open");
        world->addChild(rangeArt);
        range = std::make_shared<MapRange>(rangeArt, 15, 32);
        walkers = std::make_shared<rt::Container>();
        world->addChild(walkers);
        MyEventDispatcher::I().addEventListener(MyEvent::REACH_POINT,
                                                [this](MyEvent& e) { reached.push_back(std::any_cast<MapVO>(e.data)); });
    }
    void TearDown() override {
        robot.reset();
        core::Singletons::releaseAll();
        ObjectPool::clear();
        run_.reset();
    }
    // The robot joins the container before init, which puts it on the cell and sorts it among its
    // neighbours.
    void place(const MapVO& cell) {
        robot = ObjectPool::getObject<Robot>();
        walkers->addChild(robot);
        robot->init(walkers, range, cell);
    }
    // Both ends are included and either direction works: row(7, 2, 8) gives the seven cells from
    // column 2 to 8, row(7, 8, 2) the same cells backwards.
    static std::vector<MapVO> row(int r, int from, int to) {
        std::vector<MapVO> p;
        for (int c = from; from <= to ? c <= to : c >= to; c += from <= to ? 1 : -1) p.emplace_back(r, c);
        return p;
    }

    std::unique_ptr<rt::Runtime> run_;
    std::shared_ptr<rt::Container> world, walkers;
    std::shared_ptr<MapRange> range;
    std::shared_ptr<Robot> robot;
    std::vector<MapVO> reached;
};

}  // namespace

TEST_F(RobotWalk, StraightAlongARowTakesTwoFramesPerCellThroughEachCentre) {
    place({7, 2});
    robot->run(row(7, 2, 8));  // six cells of 30 px to walk
    EXPECT_EQ(robot->direction(), "right");
    for (int cell = 3; cell <= 8; ++cell) {
        // Two frames for 30 px means 15 px a frame: from the centre of column 2 at x = 75 over 90
        // to 105, the centre of column 3.
        run_->runFrames(2);
        const rt::Point c = range->index2Point({7, cell});
        EXPECT_FLOAT_EQ(robot->x, c.x) << "cell " << cell;
        EXPECT_FLOAT_EQ(robot->y, c.y);
    }
    EXPECT_TRUE(reached.empty());
    // After twelve frames the robot stands on the last centre, but the arrival is announced only
    // on the thirteenth.
    run_->step();  // within reach of the last centre: arrives
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_TRUE(reached[0].equal({7, 8}));
    EXPECT_FALSE(robot->walking());
    run_->runFrames(5);
    EXPECT_EQ(reached.size(), 1u);
    EXPECT_FLOAT_EQ(robot->x, range->index2Point({7, 8}).x);
}

TEST_F(RobotWalk, OneCellPathArrivesAtOnceWhenCloseOtherwiseWalks) {
    place({3, 3});
    robot->run({MapVO(3, 3)});
    // No frame has passed: run() announces the arrival itself when the robot already stands on the
    // goal.
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_FALSE(robot->walking());

    robot->run({MapVO(3, 4)});  // 30 px away: walks there
    EXPECT_TRUE(robot->walking());
    EXPECT_EQ(reached.size(), 1u);
    // Two frames cover the 30 px and the third announces the arrival.
    run_->runFrames(3);
    EXPECT_EQ(reached.size(), 2u);
    EXPECT_TRUE(reached.back().equal({3, 4}));
}

TEST_F(RobotWalk, FacesTheDirectionOfEachStep) {
    // The eight neighbours of (5, 5), row first: a larger row is down and a larger column is
    // right, so (6, 4) is left_down.
    struct Case { MapVO to; const char* dir; };
    const Case cases[] = {{{6, 6}, "right_down"}, {{4, 6}, "right_up"}, {{5, 6}, "right"}, {{6, 4}, "left_down"},
                          {{4, 4}, "left_up"},    {{5, 4}, "left"},     {{6, 5}, "down"},  {{4, 5}, "up"}};
    for (const auto& c : cases) {
        place({5, 5});
        robot->run({MapVO(5, 5), c.to});
        // Checked before any frame runs, so run() itself has to turn the robot.
        EXPECT_EQ(robot->direction(), c.dir) << c.to.toString();
        auto clip = robot->mc();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->currentLabel(), c.dir);
        // Fetched after the turn, because each direction can show its own st_mc.
        auto cycle = clip->getChild<rt::Clip>("st_mc");
        ASSERT_TRUE(cycle);
        EXPECT_TRUE(cycle->isPlaying());
        robot->stopRun();
        EXPECT_EQ(cycle->currentFrame(), 1) << "standing pose";
        // Empties the container so that the next case starts with its robot alone in it.
        walkers->removeChildren();
        ObjectPool::clear();
    }
}

TEST_F(RobotWalk, KeepsTheObjectsAroundItDepthSortedByY) {
    auto tree = std::make_shared<rt::Container>();
    // Only y matters for the order, so an empty container can stand for the tree. Its y is about
    // 234.7, between the robot's start at 106.7 on row 2 and its end at 362.7 on row 8.
    tree->y = range->index2Point({5, 0}).y;  // a tree on row 5
    walkers->addChild(tree);
    place({2, 1});
    // A lower index is drawn further back. The robot was added after the tree, so it gets behind
    // it only if init sorts the container.
    EXPECT_LT(walkers->getChildIndex(robot.get()), walkers->getChildIndex(tree.get())) << "behind the tree";
    std::vector<MapVO> down;
    for (int r = 2; r <= 8; ++r) down.emplace_back(r, 1);
    robot->run(down);
    for (int i = 0; i < 100 && robot->walking(); ++i) run_->step();
    EXPECT_GT(walkers->getChildIndex(robot.get()), walkers->getChildIndex(tree.get())) << "in front of the tree";
}
