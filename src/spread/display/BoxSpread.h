#pragma once
#include <memory>

#include "runtime/Clip.h"
#include "spread/display/ImageLoader.h"
#include "spread/display/SpreadElement.h"
#include "spread/vo/SpreadVO.h"

namespace spread {

// The promotion box: the picture fitted into the stage keeping its shape, the close button on its
// top-right corner. Taps on the picture and on the button go to one handler.
class BoxSpread : public SpreadElement {
public:
    BoxSpread(int stageWidth, int stageHeight);
    ~BoxSpread() override;
    static float btnScaleFor(int stageWidth, int stageHeight);

    const int stageWidth, stageHeight;
    const float btnScale;
    std::shared_ptr<ImageLoader> loader;
    std::shared_ptr<rt::Clip> close_btn;
    SpreadVO vo;
    void setData(const SpreadVO& entry);
    void destory() override;

private:
    void loaded();
    void failed();
    void tapped(bool onClose);
};

}  // namespace spread
