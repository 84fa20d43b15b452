/*
 * Turns one rank entry into the look of a list row. The constructor finds the skin's parts and
 * remembers their original colours and font size; each setData then rewrites the row from those,
 * so a reused row shows nothing of its last entry. Parts the skin lacks are skipped.
 */
#include "rank/ui/BoardItem.h"

#include <cmath>
#include <cstdio>

#include "rank/manager/RankManager.h"
#include "runtime/Clip.h"
#include "runtime/TextField.h"

namespace rank {

namespace {
void colour(const std::shared_ptr<rt::TextField>& t, std::uint32_t c) {
    if (!t || t->format().color == c) return;
    auto f = t->format();
    f.color = c;
    t->setFormat(f);
}

std::string scoreText(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

BoardItem::BoardItem() : UIBase("rank_board_item") {
    typeName = "rank::BoardItem";
    rank_txt = skinChild<rt::TextField>("rank_txt");
    name_txt = skinChild<rt::TextField>("name_txt");
    score_txt = skinChild<rt::TextField>("score_txt");
    crown_mc = skinChild<rt::Clip>("crown_mc");
    bg = skinChild<rt::Clip>("bg");
    rankFit_ = TextFit(rank_txt.get());
    if (name_txt) nameColor_ = name_txt->format().color;
    if (score_txt) scoreColor_ = score_txt->format().color;
    visible = false;
}

void BoardItem::setData(std::any data) {
    UIBase::setData(data);
    // Points into the stored copy, so it holds only until data_ is next set.
    const auto* d = std::any_cast<BoardItemData>(&data_);
    visible = d != nullptr;
    if (!d) return;
    const SRank& r = d->rank;
    if (name_txt) name_txt->setText(r.playerName);
    std::string score = std::to_string(r.topScore);
    if (auto m = RankManager::peek()) {
        auto it = m->boardList().find(d->boardID);
        if (it != m->boardList().end()) {
            const BoardVO& b = it->second;
            // A multiple of 100 shows 1250 as 12.5; zero means no scaling, which also avoids the
            // division.
            const double shown = b.multiple != 0 ? static_cast<double>(r.topScore) / b.multiple : r.topScore;
            score = b.prefix + scoreText(shown) + b.suffix;
        }
    }
    if (score_txt) score_txt->setText(score);
    const bool crowned = r.rank >= 1 && r.rank <= 3;
    if (crown_mc) {
        crown_mc->visible = crowned;
        if (crowned) crown_mc->gotoAndStop(r.rank);
    }
    if (rank_txt) {
        rank_txt->visible = !crowned;
        rank_txt->setText(std::to_string(r.rank));
        rankFit_.apply(*rank_txt);  // six digits still fit the round badge
    }
    // Odd ranks give frame 1, even ones 2; the added 2 keeps a negative remainder in range.
    if (bg) bg->gotoAndStop(2 - (r.rank % 2 + 2) % 2);
    colour(name_txt, d->mine ? MINE_COLOR : nameColor_);
    colour(score_txt, d->mine ? MINE_COLOR : scoreColor_);
}

}  // namespace rank
