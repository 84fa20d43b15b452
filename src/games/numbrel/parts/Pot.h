#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "games/numbrel/vo/Fraction.h"
#include "gamebase/display/ui/UIGameBase.h"

namespace numbrel {

class Bottle;

// An operation pot with its slots (`pos1`, `pos2` inside the skin's `pot`). Slot 1 holds the left
// operand a, slot 2 the right operand b.
class Pot : public gamebase::UIGameBase {
public:
    static constexpr int ID_ADD = 1;
    static constexpr int ID_SUB = 2;
    static constexpr int ID_MUL = 3;
    static constexpr int ID_DIV = 4;

    using UIGameBase::UIGameBase;

    int id = 0;
    std::vector<rt::DisplayObjectPtr> posList;
    std::vector<rt::Point> pointList;  // the slots in `root`'s coordinates
    std::vector<std::shared_ptr<Bottle>> bottleList;
    rt::ClipPtr light_mc;

    // Binds the slots and reads their places in root's coordinates.
    void init(int id, const rt::DisplayObject& root);
    // Slot posID (1-based) takes the bottle: a different occupant flies home, the bottle leaves
    // any slot it held, and it is placed on the slot.
    void pushBottle(int posID, const std::shared_ptr<Bottle>& bottle);
    // The bottle leaves its slot here, if it holds one.
    void removeBottle(Bottle& bottle);
    // Every slot empty (their bottles are left where they are).
    void clearBottles();
    bool isFull() const;
    std::shared_ptr<Bottle> bottleAt(int posID) const;
    // a op b; none when it has no value (division by zero) or would overflow. An unknown id gives 0.
    std::optional<Fraction> calculate(const Fraction& a, const Fraction& b) const;
    // The pot's own place in root's coordinates: where a new bottle appears.
    rt::Point center() const { return center_; }
    void destory() override;

private:
    rt::Point center_;
};

}  // namespace numbrel
