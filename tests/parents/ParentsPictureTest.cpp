// The progress pictures (scores of the last rounds with the best marked, minutes a day, this week's
// table) drawn at the three design sizes from a fixed record, against stored reference pictures.
#include <gtest/gtest.h>

#include "ParentsFixture.h"
#include "runtime/BitmapData.h"
#include "shell/mobileTool/vo/AppVO.h"
#include "shell/parents/ParentsCorner.h"
#include "shell/parents/ProgressLog.h"
#include "shell/parents/ScoreChart.h"
#include "shell/parents/WeekTable.h"
#include "support/PictureRef.h"

using namespace shell;
using parentstest::at;

namespace {

struct Design {
    const char* name;
    int w, h;
};
void PrintTo(const Design& d, std::ostream* os) { *os << d.name; }

class ParentsPictures : public parentstest::ParentsFixture, public ::testing::WithParamInterface<Design> {
protected:
    // Two weeks of three games, a fixed mix of scores, lengths and outcomes.
    void fillRecord() {
        auto& log = ProgressLog::I();
        log.clear();
        const std::pair<int, const char*> games[] = {{3, "成语"}, {1, "塔罗"}, {7, "抓抓乐"}};
        std::time_t t = at("2026-12-24T09:00");
        for (int i = 0; i < 60; ++i) {
            ProgressLog::Round r;
            const auto& g = games[i % 3];
            r.gameId = g.first;
            r.game = g.second;
            r.score = 40 + (i * 37) % 160 + i * 3;
            r.seconds = 60 + (i * 29) % 120;
            r.won = i % 4 != 1;
            r.level = g.first == 7 ? 1 + i % 5 : 0;
            t += 3600 * (i % 5 == 4 ? 21 : 1) + 600;
            r.at = t;
            log.add(r);
        }
    }
};

TEST_P(ParentsPictures, TheProgressPageMatchesItsReference) {
    const Design d = GetParam();
    startParents(d.w, d.h);
    ASSERT_EQ(AppVO::STAGE_WIDTH, static_cast<unsigned>(d.w));
    fillRecord();
    core::WallClock::I().set(at("2027-01-06T20:00"));  // a Wednesday: this week holds Monday to now
    core::UserSettings::I().setDailyLimit(30);
    ParentsCorner::open();
    auto corner = ParentsCorner::shown();
    ASSERT_TRUE(corner);
    ASSERT_NO_FATAL_FAILURE(tapNamed(*corner, "progress_tab"));
    ASSERT_NO_FATAL_FAILURE(tapNamed(*corner, "game_1"));
    // What the pictures show, besides how they look: the best of the game's last 30 rounds.
    auto chart = std::dynamic_pointer_cast<ScoreChart>(corner->findByName("ScoreChart"));
    ASSERT_TRUE(chart);
    int best = 0;
    for (auto& r : ProgressLog::I().lastRounds(1, ScoreChart::ROUNDS)) best = std::max(best, r.score);
    EXPECT_EQ(chart->best(), best);
    auto table = std::dynamic_pointer_cast<WeekTable>(corner->findByName("WeekTable"));
    ASSERT_TRUE(table);
    EXPECT_GE(table->rowsShown(), 3);

    rt::BitmapData pic(d.w, d.h, 0xff000000);
    pic.draw(*corner);
    EXPECT_TRUE(kvsupport::matchesReference(pic, std::filesystem::path(KV_PARENTS_REFS) / (std::string("progress_") + d.name + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Designs, ParentsPictures,
                         ::testing::Values(Design{"1024x768", 1024, 768}, Design{"960x640", 960, 640},
                                           Design{"1136x640", 1136, 640}),
                         [](const ::testing::TestParamInfo<Design>& i) {
                             std::string n = i.param.name;
                             for (auto& c : n)
                                 if (c == 'x') c = '_';
                             return n;
                         });

}  // namespace
