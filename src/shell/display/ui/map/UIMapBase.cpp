/*
 * Runs a map screen: presses become walks, and the end of a walk to a building becomes a call to
 * checkBuilding(). A press sets buildingID, walkTo() finds a path over the range's grid and hands
 * it to the robot, and the robot's REACH_POINT event comes back to onReach(), which reads
 * buildingID to decide whether a game opens. show() sets up the range, press listeners and robot;
 * dispose() releases the listeners and robot but keeps the range for another showing.
 */
#include "shell/display/ui/map/UIMapBase.h"

#include "runtime/Container.h"
#include "runtime/PointerEvent.h"
#include "shell/display/ui/game/UIGame.h"
#include "shell/display/ui/map/Arrow.h"
#include "shell/display/ui/map/Building.h"
#include "shell/display/ui/map/Door.h"
#include "shell/display/ui/map/MapRange.h"
#include "shell/display/ui/map/Robot.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowBoxEventVO.h"
#include "shell/kest/myTools/ObjectPool.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/manager/VolumeManager.h"
#include "shell/mobileTool/vo/AppVO.h"

namespace shell {

namespace {
std::shared_ptr<rt::Container> asContainer(const std::shared_ptr<rt::DisplayObject>& o) {
    return std::dynamic_pointer_cast<rt::Container>(o);
}
}  // namespace

UIMapBase::UIMapBase(std::shared_ptr<rt::DisplayObject> skin, int map, int rows, int cols)
    : UISubLevel(std::move(skin)), mapID(map), row(rows), col(cols) {
    auto s = skinContainer();
    if (s) {
        if (auto btn = s->getChildByName("setting_btn")) setting_btn = std::make_shared<TouchScreenButton>(btn);
        containerObject = asContainer(s->getChildByName("containerObject"));
        if (auto a = s->getChildByName("arrow")) arrow = std::make_shared<Arrow>(a);
    }
    // This listener lasts until destory(), unlike the press listeners, which come and go with each
    // showing.
    if (setting_btn)
        settingId_ = setting_btn->addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) { pressSetting(); });
}

UIMapBase::~UIMapBase() {
    MyEventDispatcher::forget(this);
}

std::shared_ptr<rt::Container> UIMapBase::skinContainer() const { return asContainer(content); }

void UIMapBase::setBuilding(int id, const std::shared_ptr<rt::Container>& artIn,
                            const std::shared_ptr<rt::Container>& hotIn, int r, int c) {
    if (!artIn || !hotIn || id < 1) return;
    auto art = artIn->getChildByName("b" + std::to_string(id));
    if (!art) return;
    auto b = std::make_shared<Building>(art, hotIn->getChildByName("c" + std::to_string(id)), id, MapVO(r, c));
    // Ids may arrive in any order or be missing: the list grows to the highest id and leaves null
    // gaps, so readers check each entry.
    if (buildingList.size() < static_cast<std::size_t>(id)) buildingList.resize(static_cast<std::size_t>(id));
    buildingList[static_cast<std::size_t>(id - 1)] = std::move(b);
}

void UIMapBase::setDoor(const std::shared_ptr<rt::Container>& artIn, const std::shared_ptr<rt::Container>& hotIn,
                        int r, int c) {
    if (!artIn) return;
    auto art = artIn->getChildByName("door");
    if (!art) return;
    door = std::make_shared<Door>(art, hotIn ? hotIn->getChildByName("doorHot") : nullptr, MapVO(r, c));
}

void UIMapBase::fitBackdrop() {
    // Above and below the art the gradient's end colours; beside it the gradient's own steps (it
    // runs top to bottom, so it continues sideways unchanged).
    auto mix = [](int sh, float k) {
        // Blends one colour channel and rounds it. For red, 169 at the top and 124 at the bottom,
        // band 0 has k of about 0.01 and gives 169, while band 24 has k of about 0.51 and gives
        // 146.
        const float t = static_cast<float>((GROUND_TOP >> sh) & 0xff), b = static_cast<float>((GROUND_BOTTOM >> sh) & 0xff);
        return static_cast<std::uint32_t>(t + (b - t) * k + 0.5f) << sh;
    };
    fillBackdrop(GROUND_TOP, GROUND_BOTTOM, GROUND_BANDS, [&](int i) {
        const float k = (static_cast<float>(i) + 0.5f) / GROUND_BANDS;
        return mix(16, k) | mix(8, k) | mix(0, k);
    });
}

void UIMapBase::show(int showType, std::function<void()> callBack) {
    UISubLevel::show(showType, std::move(callBack));
    VolumeManager::I().play("bg" + std::to_string(mapID), -1);
    // Sampling the art is done at the first showing only; later showings reuse the grid and the
    // path finder built on it.
    if (!range) {
        auto s = skinContainer();
        range = std::make_shared<MapRange>(s ? s->getChildByName("range") : nullptr, row, col);
        aStar.emplace(range->map, true);
    }
    listenPresses(true);
    resetBuildings();
    // dispose() gives up the robot, so a showing after it takes one from the pool. It joins the
    // container before init(), which collects the container's children for depth sorting, the
    // robot included.
    if (!robot && containerObject) {
        robot = ObjectPool::getObject<Robot>();
        containerObject->addChild(robot);
    }
    if (robot) robot->init(containerObject, range, startIndex());
    // Removed before being added, so showing twice without a dispose() between still leaves one
    // listener and one onReach() per arrival.
    MyEventDispatcher::I().removeEventListener(MyEvent::REACH_POINT, this);
    MyEventDispatcher::I().addEventListener(MyEvent::REACH_POINT, [this](MyEvent&) { onReach(); }, false, 0, false,
                                            this);
}

void UIMapBase::listenPresses(bool on) {
    if (range && range->content()) {
        // Old listeners go first in either case, so switching on repeatedly never doubles a press.
        range->content()->removeEventListenersOf(this);
        if (on)
            range->content()->addEventListener(
                rt::PointerEvent::MOUSE_DOWN,
                [this](rt::Event& e) {
                    auto& p = static_cast<rt::PointerEvent&>(e);
                    // Stage coordinates become the map's own, in which the range measures its
                    // cells.
                    pressGround(globalToLocal({p.stageX, p.stageY}));
                },
                false, 0, this);
    }
    for (auto& b : buildingList) {
        if (!b || !b->hot) continue;
        b->hot->removeEventListenersOf(this);
        if (on) {
            const int id = b->id;
            b->hot->addEventListener(rt::PointerEvent::MOUSE_DOWN, [this, id](rt::Event&) { pressBuilding(id); }, false,
                                     0, this);
        }
    }
}

void UIMapBase::resetBuildings() {
    for (auto& b : buildingList)
        if (b) b->init();
}

void UIMapBase::pressGround(rt::Point mapPoint) {
    // Cleared before the walk starts, because a robot already at the goal arrives inside walkTo()
    // and onReach() reads this at once.
    buildingID = 0;
    resetBuildings();
    walkTo(mapPoint);
}

void UIMapBase::pressBuilding(int id) {
    if (id < 1 || static_cast<std::size_t>(id) > buildingList.size() || !buildingList[id - 1] || !range) return;
    buildingID = id;
    for (auto& b : buildingList) {
        if (!b) continue;
        if (b->id != id) b->setStatus(1);
        else if (b->status() == 1) b->setStatus(2);
    }
    // The goal is the building's own cell, wherever its tap area was pressed.
    walkTo(range->index2Point(buildingList[id - 1]->mapVO));
    // The game's screen opens when the robot arrives: its background is rasterised on the way.
    UIGame::prepareAhead();
}

void UIMapBase::walkTo(rt::Point goal) {
    if (!range || !aStar || !robot) return;
    const MapVO to = range->position2Index(goal);
    const MapVO from = robot->curIndex();
    // The path finder works in x, y order, so column comes first here and the pair is swapped back
    // below: row 4, column 24 goes in as {24, 4}.
    auto points = aStar->find({from.col, from.row}, {to.col, to.row});
    if (points.empty()) return;
    std::vector<MapVO> path;
    path.reserve(points.size());
    for (auto& p : points) path.emplace_back(p.y, p.x);
    // Shown before run(), which may arrive immediately and hide the arrow again through onReach().
    if (arrow) arrow->show(goal);
    robot->run(path);
}

void UIMapBase::onReach() {
    if (arrow) arrow->hide();
    if (buildingID > 0) checkBuilding(buildingID);
}

void UIMapBase::pressSetting() {
    // Must come before stopRun(): that reports an arrival, and onReach() would otherwise open the
    // building the robot was heading for.
    buildingID = 0;
    if (robot) robot->stopRun();
    resetBuildings();
    MyEventDispatcher::I().dispatchEvent(MyEvent::SHOW_BOX, ShowBoxEventVO{"BoxSetting"});
}

void UIMapBase::dispose() {
    VolumeManager::I().stop("bg" + std::to_string(mapID));
    MyEventDispatcher::I().removeEventListener(MyEvent::REACH_POINT, this);
    listenPresses(false);
    if (arrow) arrow->hide();
    if (robot) {
        // The robot's dispose() drops its walk without reporting an arrival, so closing the map
        // opens no game.
        robot->dispose();
        robot.reset();
    }
    resetBuildings();
    UISubLevel::dispose();
}

void UIMapBase::destory() {
    if (setting_btn && settingId_) setting_btn->removeEventListener(settingId_);
    // Zeroing the id makes a second call skip the removal.
    settingId_ = 0;
    UISubLevel::destory();
}

}  // namespace shell
