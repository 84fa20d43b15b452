#pragma once
#include <memory>
#include <vector>

#include "gamebase/display/ui/UIGameBase.h"

namespace skyvek {

// A pick-up left by a downed craft (skin `skyvek.tool<id>`): 1 restores health, 2 adds time.
// Drifts left and reports itself when its `hot` touches the player's.
class Tool : public gamebase::UIGameBase {
public:
    static constexpr int HP = 1, TIME = 2;
    static constexpr float SPEED = 5;
    static constexpr float OUT_X = -100;

    explicit Tool(int id);
    static std::vector<std::shared_ptr<Tool>>& list();
    static void resetList();

    int id = HP;
    rt::DisplayObjectPtr hot;
    bool pause() const { return pause_; }
    void setPause(bool p);

    void init();
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    void leaveList();
    bool pause_ = false;
    bool pooled_ = true;
};

}  // namespace skyvek
