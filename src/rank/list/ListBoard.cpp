/*
 * Fills the scrolling rank list. Each setData with data sizes the list, rebuilds its rows through
 * initItem, then gives every row its entry or an empty value; scrolling itself stays in the base
 * class.
 */
#include "rank/list/ListBoard.h"

#include <algorithm>
#include <cstdlib>

#include "rank/records/RecordFields.h"
#include "rank/ui/BoardItem.h"
#include "rank/ui/UIManager.h"
#include "runtime/Container.h"

namespace rank {

namespace {
// Compares the ids after converting both with RecordFields::toInt, not as text.
bool samePlayer(const std::string& a, const std::string& b) {
    return RecordFields::toInt(nlohmann::json(a)) == RecordFields::toInt(nlohmann::json(b));
}
}  // namespace

ListBoard::ListBoard(std::shared_ptr<rt::Container> skin) : ListRegulationEvolution(std::move(skin)) {
    itemClass = [] {
        auto ui = UIManager::peek();
        return ui ? std::static_pointer_cast<UIBase>(ui->pool.getObject<BoardItem>())
                  : std::static_pointer_cast<UIBase>(std::make_shared<BoardItem>());
    };
    speedIndex = 2;
    frictionIndex = 0.7f;
    bounceIndex = 1.1f;
    moveDistance = 10;
}

int ListBoard::mineIndex(const ListBoardData& d) {
    if (d.myRank.playerId.empty()) return -1;
    for (std::size_t i = 0; i < d.ranks.size(); ++i)
        if (samePlayer(d.ranks[i].playerId, d.myRank.playerId)) return static_cast<int>(i);
    return -1;
}

void ListBoard::setData(std::optional<ListBoardData> data) {
    data_ = std::move(data);
    if (!data_) {
        skin_->visible = false;
        return;
    }
    skin_->visible = true;
    showItemCount = std::max(1, data_->tabsHidden ? templateCount() : templateCount() - 1);
    // Padding keeps a short list a full view high: 3 ranks with showItemCount 5 make 5 rows, the
    // last two set empty.
    totalItemCount = std::max(static_cast<int>(data_->ranks.size()), showItemCount);
    initItem();
    const int mine = mineIndex(*data_);
    for (std::size_t i = 0; i < itemList().size(); ++i) {
        if (i < data_->ranks.size())
            itemList()[i]->setData(BoardItemData{data_->boardID, data_->ranks[i], static_cast<int>(i) == mine});
        else
            itemList()[i]->setData(std::any{});
    }
    // The end limit still holds: with 10 rows, 5 of them shown, index 8 scrolls only as far as
    // index 5. The pageStep below then attaches the rows around the new position.
    if (data_->aroundMe && mine >= 0) defaultSelect(mine);
    pageStep();
}

}  // namespace rank
