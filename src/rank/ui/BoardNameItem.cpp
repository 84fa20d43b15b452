#include "rank/ui/BoardNameItem.h"

#include <algorithm>
#include <cmath>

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
    if (name_txt) {
        nameSize_ = name_txt->format().size;
        nameY_ = name_txt->y;
    }
    skin_->mouseChildren = false;
    visible = false;
    addEventListener(rt::PointerEvent::CLICK, [this](rt::Event&) {
        if (const auto* d = std::any_cast<BoardNameItemData>(&data_))
            RankEventDispatcher::I().send(RankEvent::CLICK_BOARD_NAME_ITEM, d->board);
    }, false, 0, this);
}

BoardNameItem::~BoardNameItem() { removeEventListenersOf(this); }

void BoardNameItem::setData(std::any data) {
    UIBase::setData(data);
    const auto* d = std::any_cast<BoardNameItemData>(&data_);
    visible = d != nullptr;
    if (!d) return;
    if (name_txt) name_txt->setText(d->board.name);
    fitName();
    setSelected(d->current);
}

void BoardNameItem::fitName() {
    if (!name_txt || nameSize_ <= 0) return;
    auto f = name_txt->format();
    f.size = nameSize_;
    name_txt->setFormat(f);
    name_txt->y = nameY_;
    const float w = name_txt->textWidth(), room = name_txt->fieldWidth - 2;
    if (w <= room || w <= 0) return;
    const float h = name_txt->textHeight();
    f.size = std::max(8.0f, std::floor(nameSize_ * room / w * 2) / 2);
    name_txt->setFormat(f);
    name_txt->y = nameY_ + (h - name_txt->textHeight()) / 2;  // the smaller line keeps the tab's middle
}

void BoardNameItem::setSelected(bool v) {
    UIBase::setSelected(v);
    if (bg) {
        bg->gotoAndStop(v ? 2 : 1);
        bg->alpha = v ? 1.0f : IDLE_ALPHA;
    }
}

}  // namespace rank
