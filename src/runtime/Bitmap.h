#pragma once
#include <memory>

#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"

namespace rt {

class Bitmap : public DisplayObject {
public:
    Bitmap() : DisplayObject(Kind::Bitmap) {}
    explicit Bitmap(std::shared_ptr<BitmapData> data) : DisplayObject(Kind::Bitmap), bitmapData(std::move(data)) {}
    std::string className() const override { return "Bitmap"; }
    std::shared_ptr<BitmapData> bitmapData;
    bool smoothing = true;
    Rect localBounds() const override;
    bool interactive() const override { return false; }  // a press on it goes to its container
    bool hitLocal(float lx, float ly) const override;  // by pixel alpha
};

}  // namespace rt
