// Every scene's art as a child meets it: buttons big enough for a finger, no text running out of
// its box, the named children the code binds.
#include <functional>

#include "OrakuFixture.h"
#include "runtime/TextField.h"

namespace {

class OrakuSceneArt : public oktest::OrakuFixture {
protected:
    // Walks the game's display tree.
    void each(const rt::Container& c, const std::function<void(const rt::DisplayObject&)>& fn) {
        for (int i = 0; i < c.numChildren(); ++i) {
            auto ch = c.getChildAt(i);
            fn(*ch);
            if (auto cc = std::dynamic_pointer_cast<rt::Container>(ch)) each(*cc, fn);
        }
    }
    // Buttons at least 64 design pixels each way, texts inside their boxes on one line.
    void checkScene(const std::string& scene) {
        SCOPED_TRACE(scene);
        ASSERT_EQ(sceneName(), scene);
        int buttons = 0, texts = 0;
        each(*gameRoot(), [&](const rt::DisplayObject& o) {
            if (o.name.size() > 4 && o.name.compare(o.name.size() - 4, 4, "_btn") == 0 && o.visible) {
                rt::Rect r = o.getBounds(nullptr);
                EXPECT_GE(r.width, 64) << o.name;
                EXPECT_GE(r.height, 64) << o.name;
                ++buttons;
            }
            if (auto* t = dynamic_cast<const rt::TextField*>(&o); t && !t->text().empty()) {
                EXPECT_LE(t->textWidth(), t->fieldWidth) << t->text();
                EXPECT_EQ(t->numLines(), 1) << t->text();
                ++texts;
            }
        });
        EXPECT_GE(buttons, scene == "SceneGame" ? 1 : 2);  // the framework back button, and the scene's own
        EXPECT_GE(texts, scene == "SceneGame" ? 2 : 1);
    }
};

TEST_F(OrakuSceneArt, EverySceneHasFingerSizedButtonsAndTextInsideItsBoxes) {
    launch();
    frames(2);
    checkScene("SceneCover");
    ASSERT_TRUE(find("help_btn"));
    tapNamed("help_btn");
    frames(2);
    checkScene("SceneHelp");
    tapNamed("back_btn");
    frames(2);
    tapNamed("start_btn");
    frames(2);
    checkScene("SceneGame");
    for (const char* n : {"containerPoker", "level_mc", "score_mc", "timer", "timeEffect"})
        EXPECT_TRUE(find(n)) << n;
    ASSERT_TRUE(framesUntil([&] { return canClick(); }, 24 * 6));
    game()->clock()->setCurTime(game()->clock()->totalTime - 1);
    ASSERT_TRUE(framesUntil([&] { return sceneName() == "SceneEnd"; }, 24 * 4));
    checkScene("SceneEnd");
    auto result = std::dynamic_pointer_cast<rt::Clip>(find("result_mc"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->currentFrame(), oraku::SceneEnd::FRAME_LOSE);
    result->gotoAndStop(oraku::SceneEnd::FRAME_WIN);
    checkScene("SceneEnd");
    EXPECT_TRUE(find("cover_btn"));
}

}  // namespace
