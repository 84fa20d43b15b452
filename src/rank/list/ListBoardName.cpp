/*
 * Drives the strip of board tabs. setData rebuilds the rows, while select only hands the existing
 * rows new data, so changing the current board keeps the scroll position. Both mark a tab by
 * comparing its board id with the current one.
 */
#include "rank/list/ListBoardName.h"

#include <algorithm>

#include "rank/ui/BoardNameItem.h"
#include "rank/ui/UIManager.h"
#include "runtime/Container.h"

namespace rank {

ListBoardName::ListBoardName(std::shared_ptr<rt::Container> skin) : ListRegulationEvolution(std::move(skin)) {
    itemClass = [] {
        auto ui = UIManager::peek();
        return ui ? std::static_pointer_cast<UIBase>(ui->pool.getObject<BoardNameItem>())
                  : std::static_pointer_cast<UIBase>(std::make_shared<BoardNameItem>());
    };
    landscape = true;
    speedIndex = 2;
    frictionIndex = 0.7f;
    bounceIndex = 1.1f;
    moveDistance = 10;
}

bool ListBoardName::shown() const { return skin_->visible && data_ && data_->boards.size() > 1; }

void ListBoardName::setData(std::optional<ListBoardNameData> data) {
    data_ = std::move(data);
    if (!data_ || data_->boards.size() <= 1) {
        skin_->visible = false;
        return;
    }
    skin_->visible = true;
    // Two boards in a strip that shows four still make four rows, and the last two are given an
    // empty value.
    totalItemCount = std::max(static_cast<int>(data_->boards.size()), showItemCount);
    initItem();
    for (std::size_t i = 0; i < itemList().size(); ++i) {
        if (i < data_->boards.size()) {
            const BoardVO& b = data_->boards[i];
            itemList()[i]->setData(BoardNameItemData{data_->currentID, b, b.id == data_->currentID});
        } else {
            itemList()[i]->setData(std::any{});
        }
    }
    pageStep();
}

// An id that matches no tab is still stored as the current one: every tab is then marked
// unselected and the result is -1. The loop also stops at the last board, because padding rows
// have none.
int ListBoardName::select(int boardID) {
    if (!data_) return -1;
    data_->currentID = boardID;
    int index = -1;
    for (std::size_t i = 0; i < itemList().size() && i < data_->boards.size(); ++i) {
        const BoardVO& b = data_->boards[i];
        if (b.id == boardID) index = static_cast<int>(i);
        itemList()[i]->setData(BoardNameItemData{boardID, b, b.id == boardID});
    }
    return index;
}

}  // namespace rank
