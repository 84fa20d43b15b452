/*
 * Measures the templates during construction, so a derived constructor can still override the
 * layout, then empties the skin; a second list built on it would find none.
 */
#include "rank/list/ListRegulationEvolution.h"

#include <string>

#include "runtime/Container.h"
#include "runtime/Log.h"

namespace rank {

ListRegulationEvolution::ListRegulationEvolution(std::shared_ptr<rt::Container> skin) : ListRegulation(std::move(skin)) {
    std::vector<rt::DisplayObjectPtr> items;
    for (int i = 1;; ++i) {
        auto it = skin_->getChildByName("item" + std::to_string(i));
        if (!it) break;
        items.push_back(it);
    }
    templateCount_ = static_cast<int>(items.size());
    if (templateCount_ >= 1) {
        showItemCount = templateCount_;
        const auto& first = items.front();
        const auto& last = items.back();
        const int gaps = templateCount_ - 1;
        // A single template equals itself, so it lands here and keeps the default distance; the
        // other branch therefore has at least one gap. Templates at y 0, 60 and 120 give 120 / 2 =
        // 60.
        if (first->y == last->y) {
            landscape = true;
            if (gaps > 0) itemDistance = (last->x - first->x) / static_cast<float>(gaps);
        } else {
            landscape = false;
            itemDistance = (last->y - first->y) / static_cast<float>(gaps);
        }
    }
    if (templateCount_ < 2) rt::Log::print("rank: a list template needs at least two items (" + skin_->name + ")");
    skin_->removeChildren();
}

}  // namespace rank
