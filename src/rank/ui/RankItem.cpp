/*
 * Shows or hides a rank number together with the button built on the same skin; without a skin
 * only the number is kept.
 */
#include "rank/ui/RankItem.h"

#include "rank/ui/TouchScreenButton.h"
#include "runtime/Container.h"
#include "runtime/TextField.h"

namespace rank {

RankItem::RankItem(std::shared_ptr<rt::Container> skin) : skin_(std::move(skin)) {
    if (!skin_) return;
    txt_ = std::dynamic_pointer_cast<rt::TextField>(skin_->findByName("rank_txt"));
    btn_ = std::make_shared<TouchScreenButton>(skin_);
    setData(0);
}

RankItem::~RankItem() = default;

void RankItem::setData(int rank) {
    rank_ = rank;
    if (!skin_) return;
    skin_->visible = rank != 0;
    // At 0 the old number stays in the hidden field.
    if (txt_ && rank != 0) txt_->setText(std::to_string(rank));
}

bool RankItem::shown() const { return skin_ && skin_->visible; }

}  // namespace rank
