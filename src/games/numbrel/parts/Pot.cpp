/*
 * Links slots and bottles in both directions: the pot holds its bottles strongly, and each bottle
 * points back weakly. init must run first, because it reads the slot places that pushBottle later
 * puts bottles on. The scene fills slots with pushBottle, asks isFull whether to combine, and then
 * takes the result from calculate.
 */
#include "games/numbrel/parts/Pot.h"

#include "games/numbrel/parts/Bottle.h"
#include "gamebase/utils/MyMaths.h"
#include "runtime/Log.h"

namespace numbrel {

using gamebase::MyMaths;

// root has to be the container that holds the bottles, since pushBottle uses these points directly
// as bottle positions.
void Pot::init(int potId, const rt::DisplayObject& root) {
    id = potId;
    auto pot = clipChild("pot");
    if (!pot) rt::Log::print("numbrel: pot" + std::to_string(potId) + " has no child pot");
    light_mc = pot ? std::dynamic_pointer_cast<rt::Clip>(pot->getChildByName("light_mc")) : nullptr;
    if (light_mc) light_mc->gotoAndStop(1);
    posList = pot ? MyMaths::buildList(*pot, "pos", 1) : std::vector<rt::DisplayObjectPtr>{};
    pointList.clear();
    for (auto& p : posList) {
        p->mouseEnabled = false;
        pointList.push_back(root.globalToLocal(p->localToGlobal({0, 0})));
    }
    bottleList.assign(posList.size(), nullptr);
    center_ = root.globalToLocal(content_->localToGlobal({0, 0}));
}

void Pot::pushBottle(int posID, const std::shared_ptr<Bottle>& bottle) {
    auto i = static_cast<size_t>(posID - 1);
    if (!bottle || posID < 1 || i >= bottleList.size()) return;
    if (auto old = bottleList[i]; old && old != bottle) {
        bottleList[i] = nullptr;
        old->pot.reset();
        old->goBack();
    }
    // Release the old slot before taking the new one. For a move from slot 1 to slot 2 of the same
    // pot, releasing afterwards would empty slot 2 as well.
    if (auto held = bottle->pot.lock()) held->removeBottle(*bottle);
    bottleList[i] = bottle;
    bottle->setPosition(pointList[i]);
    bottle->pot = std::static_pointer_cast<Pot>(shared_from_this());
}

void Pot::removeBottle(Bottle& bottle) {
    for (auto& b : bottleList)
        if (b.get() == &bottle) b = nullptr;
    if (bottle.pot.lock().get() == this) bottle.pot.reset();
}

void Pot::clearBottles() {
    for (auto& b : bottleList) {
        if (b && b->pot.lock().get() == this) b->pot.reset();
        b = nullptr;
    }
}

// A pot without slots is never full, so it never starts a combination.
bool Pot::isFull() const {
    if (bottleList.empty()) return false;
    for (auto& b : bottleList)
        if (!b) return false;
    return true;
}

std::shared_ptr<Bottle> Pot::bottleAt(int posID) const {
    auto i = static_cast<size_t>(posID - 1);
    return posID >= 1 && i < bottleList.size() ? bottleList[i] : nullptr;
}

// Slot order matters for two of the operations: with 3 in slot 1 and 8 in slot 2, ID_SUB gives -5
// and ID_DIV gives 3/8.
std::optional<Fraction> Pot::calculate(const Fraction& a, const Fraction& b) const {
    switch (id) {
        case ID_ADD: return a.plus(b);
        case ID_SUB: return a.minus(b);
        case ID_MUL: return a.times(b);
        case ID_DIV: return a.dividedBy(b);
        default: return Fraction(0);
    }
}

void Pot::destory() {
    if (destored_) return;
    clearBottles();
    UIGameBase::destory();
}

}  // namespace numbrel
