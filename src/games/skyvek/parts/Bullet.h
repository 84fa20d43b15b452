#pragma once
#include <memory>
#include <vector>

#include "gamebase/display/ui/UIGameBase.h"

namespace skyvek {

// A bullet (skin `skyvek.bullet<id>`, its bounds the hit box): id 0 the player's, flying right
// and reporting the first craft it reaches; 1 to 3 the enemies', flying left towards the player.
class Bullet : public gamebase::UIGameBase {
public:
    static constexpr float OUT_RIGHT = 1024 + 50;
    static constexpr float OUT_LEFT = -50;

    explicit Bullet(int id);
    static std::vector<std::shared_ptr<Bullet>>& list();
    static void resetList();

    int id = 0;
    int power = 1;
    int speed = 20;

    void init(int power, int speed);
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    void leaveList();
    bool pooled_ = true;
};

}  // namespace skyvek
