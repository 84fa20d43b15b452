/*
 * Shows one board as a tappable tab and reports taps through the shared dispatcher. setData fills
 * in the name and hands the highlight to setSelected, which can also be called alone to move the
 * selection without touching the text.
 */
#include "rank/ui/BoardNameItem.h"

#include "rank/event/RankEvent.h"
#include "rank/event/RankEventDispatcher.h"
#include "runtime/Clip.h"
#include "runtime/PointerEvent.h"
#include "runtime/TextField.h"

namespace rank {

BoardNameItem::BoardNameItem() : UIBase("rank_board_name_item") {
    typeName = "rank::BoardNameItem";
    name_txt = skinChild<rt::TextField>("name_txt");
    bg = skinChild<rt::Clip>("bg");
    nameFit_ = TextFit(name_txt.get());
    skin_->mouseChildren = false;
    visible = false;
    // Reads data_ at tap time, so a reused tab sends its present board.
    addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) {
        if (const auto* d = std::any_cast<BoardNameItemData>(&data_))
            RankEventDispatcher::I().send(RankEvent::CLICK_BOARD_NAME_ITEM, d->board);
    }, false, 0, this);
}

// The listener captures this and was registered under it as owner, so one call removes it.
BoardNameItem::~BoardNameItem() { removeEventListenersOf(this); }

void BoardNameItem::setData(std::any data) {
    UIBase::setData(data);
    const auto* d = std::any_cast<BoardNameItemData>(&data_);
    visible = d != nullptr;
    if (!d) return;
    if (name_txt) {
        name_txt->setText(d->board.name);
        nameFit_.apply(*name_txt);
    }
    setSelected(d->current);
}

void BoardNameItem::setSelected(bool v) {
    UIBase::setSelected(v);
    if (bg) {
        bg->gotoAndStop(v ? 2 : 1);
        bg->alpha = v ? 1.0f : IDLE_ALPHA;
    }
}

}  // namespace rank
