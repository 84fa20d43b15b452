#pragma once
#include <memory>

namespace skyvek {

class Plane;
class Bullet;

// A bullet reaching a plane: the plane hit and the bullet that hit it.
struct BulletHitVO {
    std::shared_ptr<Plane> plane;
    std::shared_ptr<Bullet> bullet;
};

}  // namespace skyvek
