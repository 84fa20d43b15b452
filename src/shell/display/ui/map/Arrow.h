#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Geometry.h"
#include "shell/display/ui/UIBase.h"

namespace rt { class Clip; }

namespace shell {

// The marker on the walk's goal, on the art `arrow` with its animated children a1, a2, ...
class Arrow : public UIBase {
public:
    explicit Arrow(std::shared_ptr<rt::DisplayObject> skin);
    std::string className() const override { return "Arrow"; }

    void show(rt::Point p);
    void hide();
    const std::vector<std::shared_ptr<rt::Clip>>& parts() const { return list_; }
    bool shown() const { return content && content->visible; }

private:
    std::vector<std::shared_ptr<rt::Clip>> list_;
};

}  // namespace shell
