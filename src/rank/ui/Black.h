#pragma once
#include "rank/ui/UIBase.h"

namespace rt { class Shape; }

namespace rank {

// A black rectangle of the stage size; its layer sets the alpha (0.6 dims behind a box, 0 only
// stops touches behind a blocking loading indicator).
class Black : public UIBase {
public:
    Black(int width, int height);
    std::string className() const override { return "rank::Black"; }
    void resize(int width, int height);

private:
    std::shared_ptr<rt::Shape> shape_;
};

}  // namespace rank
