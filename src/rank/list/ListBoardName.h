#pragma once
#include <optional>
#include <vector>

#include "rank/list/ListRegulationEvolution.h"
#include "rank/manager/BoardVO.h"

namespace rank {

// The data of the tab strip: the current board and the registered boards sorted by id.
struct ListBoardNameData {
    int currentID = 0;
    std::vector<BoardVO> boards;
};

// The horizontal strip of board tabs of the board box (rows: BoardNameItem); hidden with one board.
class ListBoardName : public ListRegulationEvolution {
public:
    explicit ListBoardName(std::shared_ptr<rt::Container> skin);
    void setData(std::optional<ListBoardNameData> data);
    const std::optional<ListBoardNameData>& data() const { return data_; }
    bool shown() const;
    // Marks the tab of `boardID` selected and the others not; returns its index, or -1.
    int select(int boardID);

private:
    std::optional<ListBoardNameData> data_;
};

}  // namespace rank
