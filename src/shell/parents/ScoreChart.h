#pragma once
#include <vector>

#include "runtime/Container.h"
#include "shell/parents/ProgressLog.h"

namespace shell {

// One game's scores over its last rounds as a line with a dot per round, the best one marked with
// a star and its score. Drawn w x h from code.
class ScoreChart : public rt::Container {
public:
    static constexpr std::size_t ROUNDS = 30;
    ScoreChart(float w, float h, const std::string& game, const std::vector<ProgressLog::Round>& rounds);
    std::string className() const override { return "ScoreChart"; }
    int best() const { return best_; }

private:
    int best_ = 0;
};

}  // namespace shell
