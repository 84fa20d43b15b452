// The map screen on the real map art: where the robot stands, walks and arrives, what presses do,
// and that every building and the door connect on all three design sizes.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "shell/display/ui/map/Arrow.h"
#include "shell/display/ui/map/Building.h"
#include "shell/display/ui/map/Door.h"
#include "shell/display/ui/map/MapRange.h"
#include "shell/display/ui/map/Robot.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/game/utils/Process.h"
#include "shell/event/vo/ShowBoxEventVO.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/manager/VolumeManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "core/Single.h"
#include "shell/vo/GameVO.h"

using namespace shell;

namespace {

// The parameter is the device kind, which picks both the skin and the layout. Two listeners record
// arrivals and requested boxes in the order they are sent, so tests can check what was announced
// as well as where things stand.
class MapScreen : public testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        rt::Runtime::Options o;
        o.render = true;
        run_ = std::make_unique<rt::Runtime>(o);
        // The art must be loaded before open(), which creates the skin from this library.
        ASSERT_TRUE(run_->art().loadModule(std::string(KV_MAP_TEST_ART) + "/map.svg"));
        Process::I().start();
        AppVO::IOS_TYPE = GetParam();
        // Zero means no game was played, which puts the robot on the door; a test that wants
        // another start sets the number before open().
        GameVO::I().curGameID = 0;
        MyEventDispatcher::I().addEventListener(MyEvent::REACH_POINT, [this](MyEvent& e) {
            reached.push_back(std::any_cast<MapVO>(e.data));
        });
        MyEventDispatcher::I().addEventListener(MyEvent::SHOW_BOX, [this](MyEvent& e) {
            boxes.push_back(std::any_cast<ShowBoxEventVO>(e.data).boxClass);
        });
    }
    void TearDown() override {
        // The map is let go first and the runtime last, so the screen, the singletons and the
        // pooled robots are gone before the runtime they were used with. The device kind is global
        // and is put back for later tests.
        map.reset();
        core::Singletons::releaseAll();
        ObjectPool::clear();
        run_.reset();
        AppVO::resetDefaults();
    }
    // Shows the map as the app would: create, add to the stage, show. The robot's starting cell is
    // settled here, so later changes to curGameID do not move it.
    void open() {
        map = std::make_shared<UIMap1>(run_->art().create(UIMap1::skinName(GetParam())));
        run_->stage().addChild(map);
        map->show(0, [] {});
    }
    const UIMap1::Layout& layout() const { return UIMap1::layout(GetParam()); }
    MapVO robotCell() const { return map->robot->curIndex(); }
    // Frames until the robot stops (or a limit); returns the frames it took.
    int walk(int limit = 600) {
        // The limit keeps a robot that never arrives from hanging the run; a test that depends on
        // arrival checks walking() afterwards.
        int n = 0;
        while (map->robot->walking() && n < limit) {
            run_->step();
            ++n;
        }
        return n;
    }

    std::unique_ptr<rt::Runtime> run_;
    std::shared_ptr<UIMap1> map;
    std::vector<MapVO> reached;
    std::vector<std::string> boxes;
};

}  // namespace

TEST_P(MapScreen, EveryBuildingAndTheDoorAreOpenAndConnected) {
    open();
    ASSERT_TRUE(map->aStar);
    const MapVO d = layout().door;
    // Reaching each building from the door is enough to connect them all, because a path can be
    // walked backwards and two of them joined at the door.
    for (int id = 1; id <= 7; ++id) {
        const MapVO b = layout().buildings[id - 1];
        EXPECT_EQ(map->range->map[b.row][b.col], 0) << "building " << id << " blocked";
        // The search takes x before y, so the column goes first, while MapVO holds the row first.
        EXPECT_FALSE(map->aStar->find({d.col, d.row}, {b.col, b.row}).empty()) << "building " << id << " unreachable";
    }
    EXPECT_EQ(map->range->map[d.row][d.col], 0);
}

TEST_P(MapScreen, FirstShowingStandsOnTheDoorFacingDown) {
    open();
    ASSERT_TRUE(map->robot);
    EXPECT_TRUE(robotCell().equal(layout().door)) << robotCell().toString();
    EXPECT_EQ(map->robot->direction(), "down");
    EXPECT_FALSE(map->arrow->shown());
    EXPECT_FALSE(map->door->content->visible);
    // Status 1 is a building at rest; 2 marks the one that has been pressed.
    for (auto& b : map->buildingList) EXPECT_EQ(b->status(), 1);
    // The range is invisible but takes presses.
    EXPECT_EQ(map->range->content()->alpha, 0);
}

TEST_P(MapScreen, AfterAGameTheRobotStandsOnItsBuilding) {
    GameVO::I().curGameID = 6;
    open();
    // Buildings are numbered from 1 but stored from 0, so building 6 is entry 5.
    EXPECT_TRUE(robotCell().equal(layout().buildings[5])) << robotCell().toString();
}

TEST_P(MapScreen, PressingEachBuildingWalksThereAndRequestsItsGame) {
    open();
    // The map is not reset between rounds: the first walk starts at the door, and each later one
    // starts at the building reached before it.
    for (int id = 1; id <= 7; ++id) {
        map->pressBuilding(id);
        EXPECT_TRUE(map->robot->walking()) << id;
        EXPECT_TRUE(map->arrow->shown());
        EXPECT_EQ(map->buildingList[id - 1]->status(), 2);
        walk();
        ASSERT_FALSE(map->robot->walking()) << "building " << id << " never reached";
        EXPECT_TRUE(robotCell().equal(layout().buildings[id - 1])) << id << ": " << robotCell().toString();
        EXPECT_EQ(GameVO::I().curGameID, id);
        EXPECT_FALSE(map->arrow->shown());
        ASSERT_FALSE(reached.empty());
        EXPECT_TRUE(reached.back().equal(layout().buildings[id - 1]));
        // The whole robot stays on the screen, at the top row too.
        EXPECT_GE(map->robot->getBounds(nullptr).y, 0.f) << id;
        // No game is built into this test: the load fails and the building stops glowing.
        EXPECT_EQ(map->buildingList[id - 1]->status(), 1) << id;
    }
}

TEST_P(MapScreen, PressingTheBuildingItStandsOnOpensAtOnce) {
    GameVO::I().curGameID = 2;
    open();
    // Cleared after opening, so the 2 expected below can only come from the press.
    GameVO::I().curGameID = 0;
    map->pressBuilding(2);
    EXPECT_FALSE(map->robot->walking());
    EXPECT_EQ(GameVO::I().curGameID, 2);
    // No frame has been stepped, so the arrival was announced during the press itself.
    EXPECT_EQ(reached.size(), 1u);
}

TEST_P(MapScreen, BlockedGroundChangesStatusesButMovesNothing) {
    open();
    // Find a blocked cell (the pond) and press its centre while building 4 is selected.
    MapVO blocked{-1, -1};
    // A row of -1 means nothing found yet. The break leaves only the inner loop; the row test in
    // the outer one ends the search.
    for (int r = 0; r < map->row && blocked.row < 0; ++r)
        for (int c = 0; c < map->col; ++c)
            if (map->range->map[r][c]) {
                blocked = {r, c};
                break;
            }
    ASSERT_GE(blocked.row, 0);
    map->pressBuilding(4);
    walk();
    reached.clear();
    // Arriving has already put building 4 back to 1, so it is selected by hand here; otherwise the
    // check after the press would prove nothing.
    map->buildingList[3]->setStatus(2);
    const MapVO before = robotCell();
    map->pressGround(map->range->index2Point(blocked));
    EXPECT_EQ(map->buildingList[3]->status(), 1);
    EXPECT_FALSE(map->robot->walking());
    EXPECT_FALSE(map->arrow->shown());
    EXPECT_TRUE(robotCell().equal(before));
    // A few more frames would bring out an arrival that was only delayed.
    run_->runFrames(5);
    EXPECT_TRUE(reached.empty());
}

TEST_P(MapScreen, SettingsWhileWalkingStopsOnTheNextCellAndOpensNoGame) {
    open();
    map->pressBuilding(7);
    run_->runFrames(3);
    ASSERT_TRUE(map->robot->walking());
    // This is the cell the robot is heading for, read before the press because stopping ends the
    // walk.
    const MapVO next = map->robot->pathList[map->robot->curStep];
    map->pressSetting();
    EXPECT_FALSE(map->robot->walking());
    EXPECT_TRUE(robotCell().equal(next)) << robotCell().toString() << " vs " << next.toString();
    const rt::Point c = map->range->index2Point(next);
    // Being inside the right cell is not enough: the robot must stand exactly on its centre.
    EXPECT_FLOAT_EQ(map->robot->x, c.x);
    EXPECT_FLOAT_EQ(map->robot->y, c.y);
    // Stopping does announce an arrival, yet the game number below stays 0, so an arrival alone
    // must not open the building that was pressed earlier.
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_FALSE(map->arrow->shown());
    EXPECT_EQ(GameVO::I().curGameID, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"BoxSetting"});
    for (auto& b : map->buildingList) EXPECT_EQ(b->status(), 1);
}

TEST_P(MapScreen, ANewPressWhileWalkingStartsFromTheCrossedCellWithoutArrival) {
    open();
    map->pressBuilding(1);
    run_->runFrames(4);
    // Taken before the second press, since the new path has to begin at the cell the robot is
    // crossing at that moment.
    const MapVO crossing = robotCell();
    map->pressBuilding(3);
    EXPECT_TRUE(reached.empty());
    ASSERT_TRUE(map->robot->walking());
    EXPECT_TRUE(map->robot->pathList.front().equal(crossing));
    walk();
    // The broken-off walk announced nothing, so the one arrival belongs to building 3.
    EXPECT_EQ(reached.size(), 1u);
    EXPECT_EQ(GameVO::I().curGameID, 3);
}

TEST_P(MapScreen, LeavingReturnsTheRobotToThePoolAndComingBackTakesItAgain) {
    open();
    map->pressBuilding(5);
    run_->runFrames(2);
    // Disposed in the middle of a walk, the harder case: the robot must stop as well as go back to
    // the pool.
    map->dispose();
    EXPECT_EQ(map->robot, nullptr);
    EXPECT_EQ(ObjectPool::spare<Robot>(), 1u);
    EXPECT_FALSE(map->arrow->shown());
    run_->runFrames(10);
    EXPECT_TRUE(reached.empty()) << "a disposed robot walks no more";
    // The same map object is shown a second time. It takes the spare robot, and with curGameID
    // still 0 it starts at the door again.
    run_->stage().addChild(map);
    map->show(0, [] {});
    EXPECT_EQ(ObjectPool::spare<Robot>(), 0u);
    EXPECT_TRUE(robotCell().equal(layout().door));
}

// This also covers the MapScreen tests written below it, because the test library combines tests
// and values only when the program starts.
INSTANTIATE_TEST_SUITE_P(DeviceKinds, MapScreen, testing::Values(1u, 2u, 3u));

TEST_P(MapScreen, PlaysItsMusicWhileShownAndStopsWhenLeft) {
    open();
    const auto& h = run_->sound().history();
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h.back().name, "sound_b_bg1");
    EXPECT_EQ(h.back().loops, -1) << "repeats without end";
    EXPECT_TRUE(VolumeManager::I().isPlaying("bg1"));
    map->dispose();
    EXPECT_FALSE(VolumeManager::I().isPlaying("bg1"));
}

TEST_P(MapScreen, AFingerOnOpenGroundWalksThereThroughAScaledRoot) {
    // The app stretches its root to the device: presses arrive in stage pixels.
    auto root = std::make_shared<rt::Container>();
    // A point (100, 60) inside the root now lies at (90, 30) on the stage: halved, then moved 40
    // to the right. Treating stage pixels as map points would pick the wrong cell.
    root->scaleX = root->scaleY = 0.5f;
    root->x = 40;
    run_->stage().addChild(root);
    map = std::make_shared<UIMap1>(run_->art().create(UIMap1::skinName(GetParam())));
    root->addChild(map);
    map->show(0, [] {});
    // An open cell away from every tap area, where a finger meets the ground itself.
    MapVO goal{-1, -1};
    rt::Point at;
    for (int r = map->row - 1; r >= 0 && goal.row < 0; --r)
        for (int c = 0; c < map->col; ++c) {
            if (map->range->map[r][c] || MapVO(r, c).equal(robotCell())) continue;
            at = map->localToGlobal(map->range->index2Point({r, c}));
            auto hit = run_->stage().hitTarget(at.x, at.y);
            // A building, the door or the robot may cover an open cell and take the press, so the
            // cell counts only if the hit test returns the range art itself.
            if (hit && hit == map->range->content()) {
                goal = {r, c};
                break;
            }
        }
    ASSERT_GE(goal.row, 0);
    run_->stage().pointerDown(at.x, at.y);
    run_->stage().pointerUp(at.x, at.y);
    ASSERT_TRUE(map->robot->walking());
    EXPECT_TRUE(map->arrow->shown());
    walk();
    EXPECT_TRUE(robotCell().equal(goal)) << robotCell().toString() << " vs " << goal.toString();
    // Zero means the walk has no building as its goal, so arriving opens nothing.
    EXPECT_EQ(map->buildingID, 0);
    EXPECT_EQ(GameVO::I().curGameID, 0) << "open ground opens no game";
    EXPECT_FALSE(map->arrow->shown());
}

TEST_P(MapScreen, TapsOffTheGridOrOnTheRobotsOwnCellMoveNothing) {
    open();
    const MapVO start = robotCell();
    // The size of the whole grid in map pixels; the points below lie past its right edge, past its
    // bottom edge, and far past both.
    const float w = map->range->dx * map->col, h = map->range->dy * map->row;
    for (rt::Point p : {rt::Point{w + 5, h / 2}, rt::Point{w / 2, h + 5}, rt::Point{w * 3, h * 3}}) {
        map->pressGround(p);
        EXPECT_FALSE(map->robot->walking()) << p.x << "," << p.y;
        EXPECT_FALSE(map->arrow->shown());
    }
    EXPECT_TRUE(reached.empty());
    // The robot's own cell: a one-cell walk that ends at once and opens nothing.
    map->pressGround({map->robot->x, map->robot->y});
    EXPECT_FALSE(map->robot->walking());
    EXPECT_EQ(reached.size(), 1u);
    EXPECT_FALSE(map->arrow->shown()) << "shown and hidden again on the spot";
    EXPECT_TRUE(robotCell().equal(start));
    EXPECT_EQ(GameVO::I().curGameID, 0);
}

TEST_P(MapScreen, TheMapMayBeLeftAndReleasedFromInsideTheArrival) {
    // As a game launch does: the arrival leads to another screen and the map is let go.
    open();
    bool left = false;
    // The priority of 1 puts this listener ahead of the map's own, so the map is gone before it
    // can handle the same arrival.
    MyEventDispatcher::I().addEventListener(MyEvent::REACH_POINT, [this, &left](MyEvent&) {
        if (!map) return;
        map->dispose();                // into the screen cache
        WindowManager::I().oc.clear();  // and the launch clears the caches
        map.reset();
        left = true;
    }, false, 1);
    // A weak pointer watches the map without keeping it alive, so it expires only when the last
    // owner has let go.
    auto keep = std::weak_ptr<UIMap1>(map);
    map->pressBuilding(7);
    // walk() cannot be used here: it reads map->robot after each step, and map is null once the
    // listener has run.
    for (int i = 0; i < 600 && !left; ++i) run_->step();
    ASSERT_TRUE(left);
    EXPECT_TRUE(keep.expired());
    run_->runFrames(5);
    // Exactly one spare: disposing and then destroying the map must not return the robot twice.
    EXPECT_EQ(ObjectPool::spare<Robot>(), 1u);
    EXPECT_EQ(GameVO::I().curGameID, 0) << "the map had gone before it could open the game";
}
