#pragma once
#include <optional>
#include <vector>

#include "rank/list/ListRegulationEvolution.h"
#include "rank/records/SRank.h"

namespace rank {

// The data of the rank list: the board, the player's entry, the rows sorted by rank, whether this
// is the list around the player, and whether the board tabs are hidden.
struct ListBoardData {
    int boardID = 0;
    SRank myRank;
    std::vector<SRank> ranks;
    bool aroundMe = false;
    bool tabsHidden = false;
};

// The vertical rank list of the board box (rows: BoardItem). With the tabs shown it leaves the
// template's last row to them.
class ListBoard : public ListRegulationEvolution {
public:
    explicit ListBoard(std::shared_ptr<rt::Container> skin);
    void setData(std::optional<ListBoardData> data);
    const std::optional<ListBoardData>& data() const { return data_; }
    bool hasData() const { return data_.has_value(); }
    // Index of the player's own row in the rows, or -1.
    static int mineIndex(const ListBoardData& d);

private:
    std::optional<ListBoardData> data_;
};

}  // namespace rank
