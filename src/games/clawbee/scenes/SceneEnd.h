#pragma once
#include <array>
#include <memory>
#include <vector>

#include "gamebase/display/ui/SceneEndBase.h"
#include "gamebase/display/ui/UIScore.h"

namespace clawbee {

// All five levels passed. Given the ids of the fish caught, it shows per fish kind how many were
// caught (`n1`..`n4`) and what they were worth (`m1`..`m4`), the play's score below them
// (`total`), and hands the score to the host.
class SceneEnd : public gamebase::SceneEndBase {
public:
    static constexpr int SPACING = 22;
    static constexpr float DIGIT_SCALE = 1.2f;

    SceneEnd();
    // Data: a ScoreListVO.
    void setData(const std::any& d) override;
    void destory() override;

    int count(int kind) const { return counts_.at(static_cast<size_t>(kind - 1)); }

protected:
    Result result() const override;
    // The per-kind digits in place of the one score.
    void showScore(int score) override;

private:
    void show(const std::vector<int>& ids);
    std::array<std::unique_ptr<gamebase::UIScore>, 4> n_, m_;
    std::unique_ptr<gamebase::UIScore> total_;
    std::array<int, 4> counts_{};
};

}  // namespace clawbee
