#pragma once
#include <map>
#include <memory>

#include "rank/manager/BoardVO.h"
#include "rank/ui/UIBoxBase.h"

namespace rt { class TextField; }

namespace rank {

class ListBoard;
class ListBoardName;
class RankItem;

// The data of the board box: the current board and the registered boards.
struct BoardBoxData {
    int boardID = 0;
    std::map<int, BoardVO> boards;
};

// The board box: the board's title, the tab strip of registered boards, the rank list and the
// own-rank button that asks for the list around the player.
class BoxBoard : public UIBoxBase {
public:
    BoxBoard();
    ~BoxBoard() override;
    std::string className() const override { return "rank::BoxBoard"; }
    void setData(std::any data) override;

    int boardID() const { return boardID_; }
    std::shared_ptr<rt::TextField> name_txt;
    std::shared_ptr<RankItem> rankItem;
    std::shared_ptr<ListBoard> listBoard;
    std::shared_ptr<ListBoardName> listBoardName;

private:
    void ranks(const std::any& data, bool aroundMe);
    void tabTapped(const BoardVO& b);
    int boardID_ = 0;
};

}  // namespace rank
