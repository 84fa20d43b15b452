/*
 * Joins the board box's parts to the rank requests and their answers. setData sets the current
 * board, title and tabs and empties the list; answers arriving on the dispatcher then fill the
 * list and the own-rank button. Taps go the other way, as requests to RankManager. boardID_ links
 * both directions: an answer for another board is dropped, so setData must have set the board
 * before its answer arrives.
 */
#include "rank/ui/BoxBoard.h"

#include <vector>

#include "rank/event/RankEvent.h"
#include "rank/event/RankEventDispatcher.h"
#include "rank/list/ListBoard.h"
#include "rank/list/ListBoardName.h"
#include "rank/manager/RankManager.h"
#include "rank/manager/RanksResultVO.h"
#include "rank/ui/RankItem.h"
#include "rank/ui/TouchScreenButton.h"
#include "rank/utils/IMaths.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace rank {

BoxBoard::BoxBoard() : UIBoxBase("rank_box_board") {
    typeName = "rank::BoxBoard";
    name_txt = skinChild<rt::TextField>("name_txt");
    rankItem = std::make_shared<RankItem>(skinChild<rt::Container>("rankItem"));
    listBoard = std::make_shared<ListBoard>(skinChild<rt::Container>("listBoard"));
    listBoardName = std::make_shared<ListBoardName>(skinChild<rt::Container>("listBoardName"));
    if (rt::Runtime::exists()) listBoard->stage2 = listBoardName->stage2 = rt::Runtime::current().stagePtr();
    listBoard->setData(std::nullopt);
    listBoardName->setData(std::nullopt);
    if (auto& b = rankItem->button())
        b->onClick = [this] {
            if (auto m = RankManager::peek()) m->getMyRanks(boardID_);
        };
    auto& bus = RankEventDispatcher::I();
    bus.addEventListener(RankEvent::GET_RANKS_RESULT, [this](rt::Event& e) {
        ranks(static_cast<RankEvent&>(e).data, false);
    }, false, 0, this);
    bus.addEventListener(RankEvent::GET_MY_RANKS_RESULT, [this](rt::Event& e) {
        ranks(static_cast<RankEvent&>(e).data, true);
    }, false, 0, this);
    bus.addEventListener(RankEvent::CLICK_BOARD_NAME_ITEM, [this](rt::Event& e) {
        if (auto* b = std::any_cast<BoardVO>(&static_cast<RankEvent&>(e).data)) tabTapped(*b);
    }, false, 0, this);
}

BoxBoard::~BoxBoard() {
    // The listeners capture this, so they must leave the dispatcher before the box is gone.
    if (auto d = RankEventDispatcher::peek()) d->removeEventListenersOf(this);
}

void BoxBoard::setData(std::any data) {
    UIBase::setData(data);
    const auto* d = std::any_cast<BoardBoxData>(&data_);
    if (!d) return;
    boardID_ = d->boardID;
    auto it = d->boards.find(boardID_);
    if (name_txt) name_txt->setText(it != d->boards.end() ? it->second.name : "排行榜");
    std::vector<BoardVO> sorted;
    for (auto& [id, b] : d->boards) sorted.push_back(b);
    IMaths::quickSort(sorted, &BoardVO::id);
    // The strip is filled only while it holds no data; with tabs in place, a later call just moves
    // the selection.
    if (!listBoardName->data()) listBoardName->setData(ListBoardNameData{boardID_, sorted});
    if (listBoardName->shown()) {
        const int index = listBoardName->select(boardID_);
        // A negative index means there is no tab to bring up, and a tab already in view leaves the
        // strip where it is.
        if (index >= 0 && !listBoardName->inView(listBoardName->itemList()[static_cast<std::size_t>(index)]))
            listBoardName->defaultSelect(index, 0);
    }
    // Rank 0 hides the own-rank button, and the list stays without data until ranks() accepts an
    // answer for this board.
    rankItem->setData(0);
    listBoard->setData(std::nullopt);
}

void BoxBoard::ranks(const std::any& data, bool aroundMe) {
    const auto* vo = std::any_cast<RanksResultVO>(&data);
    if (!vo || !parent()) return;  // only the open box shows answers
    // An answer for a board the player has already left would show under the wrong title.
    if (vo->boardID != boardID_) return;
    rankItem->setData(vo->myRank.rank);
    listBoard->setData(ListBoardData{boardID_, vo->myRank, vo->ranks, aroundMe, !listBoardName->shown()});
}

// Tapping the current board does nothing once its list has data, but asks again while it has none.
// boardID_ is not changed here; that is left to setData.
void BoxBoard::tabTapped(const BoardVO& b) {
    if (!parent()) return;
    if (b.id == boardID_ && listBoard->hasData()) return;
    if (auto m = RankManager::peek()) m->getRanks(b.id);
}

}  // namespace rank
