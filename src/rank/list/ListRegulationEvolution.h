#pragma once
#include "rank/list/ListRegulation.h"

namespace rank {

// A list whose row count, direction and spacing come from template children drawn in its skin,
// named item1, item2, ... (up to the first missing number; at least two are needed). The
// templates are removed once read.
class ListRegulationEvolution : public ListRegulation {
public:
    explicit ListRegulationEvolution(std::shared_ptr<rt::Container> skin);
    int templateCount() const { return templateCount_; }

private:
    int templateCount_ = 0;
};

}  // namespace rank
