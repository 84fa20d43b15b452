// The rules of the card table at their edges, driven through the stage.
#include "OrakuFixture.h"

using oraku::Poker;
using oraku::SceneGame;

namespace {

class OrakuRules : public oktest::OrakuFixture {};

TEST_F(OrakuRules, LevelOneIsDealtFaceDownDuringTheCountdown) {
    launch();
    frames(2);
    ASSERT_TRUE(tapNamed("start_btn"));
    frames(1);
    ASSERT_TRUE(game());
    EXPECT_EQ(game()->level(), 1);
    EXPECT_FALSE(canClick());
    EXPECT_FALSE(game()->playing());
    auto& ps = game()->pokers();
    ASSERT_EQ(ps.size(), game()->layouts()[0].size());
    for (auto& p : ps) EXPECT_EQ(p->status(), Poker::FACE_DOWN);
    EXPECT_EQ(played("oraku.s_level"), 0);
    tapPoker(*ps[0]);
    frames(1);
    EXPECT_EQ(ps[0]->status(), Poker::FACE_DOWN);  // not yet
    ASSERT_TRUE(framesUntil([&] { return canClick(); }, 24 * 6));
    EXPECT_EQ(played("oraku.s_level"), 1);
}

}  // namespace
