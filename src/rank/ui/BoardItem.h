#pragma once
#include <cstdint>
#include <memory>

#include "rank/records/SRank.h"
#include "rank/ui/TextFit.h"
#include "rank/ui/UIBase.h"

namespace rt { class Clip; class TextField; }

namespace rank {

// The data of one rank row: the board, the row's entry and whether it is the player's own.
struct BoardItemData {
    int boardID = 0;
    SRank rank;
    bool mine = false;
};

// One row of the rank list: crown for ranks 1 to 3 (else the number), name, score in the board's
// format, odd and even row backgrounds, the player's own row in red. No data hides it.
class BoardItem : public UIBase {
public:
    static constexpr std::uint32_t MINE_COLOR = 0xFF0000;
    BoardItem();
    std::string className() const override { return "rank::BoardItem"; }
    void setData(std::any data) override;

    std::shared_ptr<rt::TextField> rank_txt, name_txt, score_txt;
    std::shared_ptr<rt::Clip> crown_mc, bg;

private:
    std::uint32_t nameColor_ = 0, scoreColor_ = 0;
    TextFit rankFit_;
};

}  // namespace rank
