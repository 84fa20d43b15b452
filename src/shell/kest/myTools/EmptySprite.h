#pragma once
#include <memory>

#include "runtime/Container.h"

namespace rt { class Shape; }

namespace shell {

// A blank container that can be pooled. Drawing goes into its `graphics` shape, below its children.
class EmptySprite : public rt::Container {
public:
    EmptySprite();
    std::string className() const override { return "EmptySprite"; }
    rt::Shape& graphics();
    // Back to a blank state, off the display and into the global pool.
    void dispose();

private:
    std::shared_ptr<rt::Shape> graphics_;
};

}  // namespace shell
