#pragma once
#include <memory>

#include "rank/manager/BoardVO.h"
#include "rank/ui/TextFit.h"
#include "rank/ui/UIBase.h"

namespace rt { class Clip; class TextField; }

namespace rank {

// The data of one board tab: the current board, the tab's board and whether it is the current one.
struct BoardNameItemData {
    int currentID = 0;
    BoardVO board;
    bool current = false;
};

// A board tab: the board's name on a background, frame 2 at full opacity when selected, frame 1 at
// 0.7 otherwise. A tap sends "click_board_name_item" with the tab's board. No data hides it. A name
// wider than the tab is drawn smaller until it fits (a game's name may have five or more ideographs).
class BoardNameItem : public UIBase {
public:
    static constexpr float IDLE_ALPHA = 0.7f;
    BoardNameItem();
    ~BoardNameItem() override;
    std::string className() const override { return "rank::BoardNameItem"; }
    void setData(std::any data) override;
    void setSelected(bool v) override;

    std::shared_ptr<rt::TextField> name_txt;
    std::shared_ptr<rt::Clip> bg;

private:
    TextFit nameFit_;
};

}  // namespace rank
