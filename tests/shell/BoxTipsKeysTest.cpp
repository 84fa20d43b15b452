// Box queue and dim layer, the settings box's buttons, tips on the clock, the back-key quit window.
#include "ShellFixture.h"

#include "rank/manager/RankManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Clip.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/TextField.h"
#include "shell/display/effect/EffectTips.h"
#include "shell/display/ui/MultiLineTxtItem.h"
#include "shell/display/ui/box/BoxSetting.h"
#include "shell/display/ui/box/MenuButton.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/event/vo/ShowBoxEventVO.h"
#include "shell/event/vo/ShowEffectEventVO.h"
#include "shell/manager/BoxManager.h"
#include "shell/manager/EffectManager.h"
#include "shell/manager/KeyboardManager.h"
#include "shell/manager/LoadUIManager.h"
#include "shell/manager/WindowManager.h"
#include "shell/util/LangUtil.h"

using namespace shell;
using namespace shelltest;

namespace {

// A box around an empty container with no controls, so the queue tests depend only on what BoxBase
// and the manager do.
class PlainBox : public BoxBase {
public:
    PlainBox() : BoxBase(std::make_shared<rt::Container>()) {}
    std::string className() const override { return "PlainBox"; }
};

// Puts five containers on the stage and hands them to the window, box and effect managers, so that
// events sent on the bus show up as children the tests can count. The layers are made anew for
// each test and released before the base fixture is torn down.
class Overlay : public ShellFixture {
protected:
    std::shared_ptr<rt::Container> ui, black, boxes, shield, effects;
    void SetUp() override {
        ShellFixture::SetUp();
        boot();
        // Iterates over pointers so that each member itself is assigned. Children added later lie
        // on top, so effects covers the boxes and boxes covers the dim layer.
        for (auto* l : {&ui, &black, &boxes, &shield, &effects}) {
            *l = std::make_shared<rt::Container>();
            runtime->stage().addChild(*l);
        }
        // As the top layer it would otherwise catch taps meant for what lies below; both flags are
        // needed, one for the layer and one for its children.
        effects->mouseEnabled = effects->mouseChildren = false;
        WindowManager::I().setContent(ui);
        BoxManager::I().setLayers(black, boxes);
        EffectManager::I().setLayers(shield, effects);
        BoxManager::bindBox("PlainBox", [] { return std::make_shared<PlainBox>(); });
    }
    void TearDown() override {
        // Undoes the bindBox call from SetUp, so the name does not stay bound after the test.
        LoadUIManager::unbind("PlainBox");
        ui = black = boxes = shield = effects = nullptr;
        ShellFixture::TearDown();
    }
    void tip(const std::string& text) {
        MyEventDispatcher::I().dispatchEvent(
            MyEvent::SHOW_EFFECT, ShowEffectEventVO::of<EffectTips>("EffectTips", text, AppVO::CENTER_POINT()));
    }
    void click(const std::shared_ptr<UIBase>& button) {
        // Dispatched straight to the button's content without a hit test, so the position 0, 0
        // plays no part.
        rt::PointerEvent c(rt::PointerEvent::CLICK, 0, 0, false);
        button->content->dispatchEvent(c);
    }
};

}  // namespace

TEST_F(Overlay, BoxesQueueOneAfterAnotherOverTheDimLayer) {
    auto& bm = BoxManager::I();
    MyEventDispatcher::I().dispatchEvent(MyEvent::SHOW_BOX, ShowBoxEventVO("PlainBox", 1));
    // Requested while PlainBox is open, so it has to wait. It carries no data, has its own
    // position, and its last argument turns the dim off.
    MyEventDispatcher::I().dispatchEvent(MyEvent::SHOW_BOX, ShowBoxEventVO("BoxSetting", {}, rt::Point{100, 50}, false));
    ASSERT_TRUE(bm.boxIsShow());
    EXPECT_EQ(bm.box->className(), "PlainBox");
    EXPECT_EQ(bm.box->name, "PlainBox");
    EXPECT_EQ(std::any_cast<int>(bm.box->data()), 1);
    // No position was given, so the box is centred: 512 and 384 are half of a 1024 by 768 stage.
    EXPECT_FLOAT_EQ(bm.box->x, 512);
    EXPECT_FLOAT_EQ(bm.box->y, 384);
    EXPECT_EQ(boxes->numChildren(), 1);
    ASSERT_EQ(black->numChildren(), 1);
    auto dim = black->getChildAt(0)->getBounds(nullptr);
    // The whole screen and a pixel beyond each edge.
    EXPECT_FLOAT_EQ(dim.x, -1);
    EXPECT_FLOAT_EQ(dim.y, -1);
    EXPECT_FLOAT_EQ(dim.width, 1026);
    EXPECT_FLOAT_EQ(dim.height, 770);
    EXPECT_FALSE(WindowManager::I().useBackKey);
    // Counts waiting boxes only; the open one is not included.
    EXPECT_EQ(bm.queued(), 1u);

    // Closing one box opens the next within the same dispatch: the clock is not advanced before
    // the checks.
    MyEventDispatcher::I().dispatchEvent(MyEvent::HIDE_BOX);
    ASSERT_TRUE(bm.boxIsShow());
    EXPECT_EQ(bm.box->className(), "BoxSetting");
    EXPECT_FLOAT_EQ(bm.box->x, 100);
    EXPECT_EQ(black->numChildren(), 0) << "no dim for this one";
    EXPECT_EQ(boxes->numChildren(), 1);
    EXPECT_FALSE(WindowManager::I().useBackKey) << "still false until the last box closes";

    // The back key on the bus closes the open box.
    MyEventDispatcher::I().dispatchEvent(MyEvent::KEY_BACK_DOWN);
    EXPECT_FALSE(bm.boxIsShow());
    EXPECT_EQ(boxes->numChildren(), 0);
    EXPECT_TRUE(WindowManager::I().useBackKey);
    MyEventDispatcher::I().dispatchEvent(MyEvent::HIDE_BOX);  // nothing open: nothing happens
    EXPECT_FALSE(bm.boxIsShow());
    EXPECT_TRUE(WindowManager::I().useBackKey);
}

// The board button follows useRank alone. The more button needs isShowMore and a spread other than
// the text "null": the first row fails on spread, the third on isShowMore.
TEST_F(Overlay, SettingsBoxButtonsFollowTheOnlineParameters) {
    struct Case {
        bool useRank, isShowMore;
        std::string spread;
        bool board, more;
    } cases[] = {
        {true, true, "null", true, false},
        {false, true, "3|http://x", false, true},
        {true, false, "3|http://x", true, false},
    };
    for (auto& c : cases) {
        auto& p = remote::RemoteParamsManager::I();
        p.useRank = c.useRank;
        p.isShowMore = c.isShowMore;
        p.spread = c.spread;
        // A new box for each row, since the parameters are read while it is built.
        auto box = std::make_shared<BoxSetting>();
        ASSERT_TRUE(box->board_btn && box->more_btn && box->close_btn);
        EXPECT_EQ(box->board_btn->enabled(), c.board);
        EXPECT_FLOAT_EQ(box->board_btn->content->alpha, c.board ? 1.0f : 0.5f);
        EXPECT_EQ(box->board_btn->content->mouseEnabled, c.board) << "a disabled button takes no taps";
        EXPECT_EQ(box->more_btn->enabled(), c.more);
        EXPECT_FLOAT_EQ(box->more_btn->content->alpha, c.more ? 1.0f : 0.5f);
        // Frame 3 is the disabled picture, frame 1 the normal one.
        EXPECT_EQ(box->more_btn->mc()->currentFrame(), c.more ? 1 : 3);
    }
    // The parameters arriving later refresh a built box once.
    auto& p = remote::RemoteParamsManager::I();
    p.useRank = false;
    auto box = std::make_shared<BoxSetting>();
    EXPECT_FALSE(box->board_btn->enabled());
    p.useRank = true;
    MyEventDispatcher::I().dispatchEvent(MyEvent::TAVREL_PARAMS_UPDATE);
    EXPECT_TRUE(box->board_btn->enabled());
    // Turned off again, yet the button must keep the state from the first update.
    p.useRank = false;
    MyEventDispatcher::I().dispatchEvent(MyEvent::TAVREL_PARAMS_UPDATE);
    EXPECT_TRUE(box->board_btn->enabled()) << "only the first notification counts";
}

TEST_F(Overlay, SettingsBoxCloseButtonClosesIt) {
    MyEventDispatcher::I().dispatchEvent(MyEvent::SHOW_BOX, ShowBoxEventVO("BoxSetting"));
    auto box = std::dynamic_pointer_cast<BoxSetting>(BoxManager::I().box);
    ASSERT_TRUE(box);
    int closed = 0;
    // Each listener appends a digit, so the number records order and count: sub-box first gives 1
    // and then 12, the reverse order gives 21, and a repeated event adds a third digit.
    box->addEventListener(BoxBase::CLOSE_SUB_BOX, [&](rt::Event&) { closed = closed * 10 + 1; });
    box->addEventListener(BoxBase::CLOSE_BOX, [&](rt::Event&) { closed = closed * 10 + 2; });
    click(box->close_btn);
    EXPECT_EQ(closed, 12) << "sub-box close, then close";
    EXPECT_FALSE(BoxManager::I().boxIsShow());
    EXPECT_EQ(black->numChildren(), 0);
    // Shown again from the box cache: the same instance.
    MyEventDispatcher::I().dispatchEvent(MyEvent::SHOW_BOX, ShowBoxEventVO("BoxSetting"));
    // Compares pointers, so an equal but newly built box would fail.
    EXPECT_EQ(BoxManager::I().box, box);
}

TEST_F(Overlay, TipIsFullyVisibleForTwoSecondsGoneAfterThreeAndTakesNoTaps) {
    tip("你好");
    ASSERT_EQ(effects->numChildren(), 1);
    auto t = std::dynamic_pointer_cast<EffectTips>(effects->getChildAt(0));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "EffectTips");
    ASSERT_TRUE(t->word_txt);
    EXPECT_EQ(t->word_txt->text(), "你好");
    EXPECT_FLOAT_EQ(t->x, 512);
    // The times sit just inside each phase: 1950 before the fade starts at 2000, 2600 in the
    // middle of it, 3100 after the end at 3000.
    runUntil(1950);
    EXPECT_FLOAT_EQ(t->alpha, 1);
    runUntil(2600);
    EXPECT_GT(t->alpha, 0);
    EXPECT_LT(t->alpha, 1);
    runUntil(3100);
    EXPECT_EQ(effects->numChildren(), 0);
    // `t` still owns a reference, so the tip can be read after it has left the layer.
    EXPECT_FLOAT_EQ(t->alpha, 1) << "reset when it went back to the pool";
    EXPECT_EQ(runtime->stage().hitTarget(512, 384), nullptr);
}

// The first tip lives from 0 to 3000 and the second from 1000 to 4000, so at 3100 one is left and
// at 4100 none. A second tip must neither replace the first nor restart its timer.
TEST_F(Overlay, TwoTipsWithinTwoSecondsOverlapAndEndOnTheirOwnTimers) {
    tip("一");
    runUntil(1000);
    tip("二");
    EXPECT_EQ(effects->numChildren(), 2);
    runUntil(3100);
    EXPECT_EQ(effects->numChildren(), 1);
    runUntil(4100);
    EXPECT_EQ(effects->numChildren(), 0);
}

TEST_F(Overlay, TipTextStaysCentredWhateverItsLines) {
    auto t = std::make_shared<EffectTips>();
    ASSERT_TRUE(t->word_txt && t->word_txt->_txt);
    auto& f = *t->word_txt->_txt;
    // Taken before any text is set, as the line that later texts must stay centred on. When the
    // height changes, y has to move by half the difference: growing from 40 to 80 moves y from 100
    // to 80, and the centre stays at 120.
    const float centre = f.y + f.fieldHeight / 2;
    t->setData(std::string("短"));
    EXPECT_NEAR(f.y + f.fieldHeight / 2, centre, 0.01);
    EXPECT_NEAR(f.fieldHeight, f.textHeight() + 8, 0.01);
    t->setData(std::string("很长很长的一句话，很长很长的一句话，很长很长的一句话，很长很长的一句话"));
    // Makes sure the long text really wraps; on a single line the centre check below would prove
    // nothing new.
    EXPECT_GT(f.numLines(), 1);
    EXPECT_NEAR(f.y + f.fieldHeight / 2, centre, 0.01);
}

// Presses come at 0, 2500 and 4000. The gap of 2500 is over the two-second window, so the second
// press counts as a first one and opens a new window; the gap of 1500 falls inside that window and
// quits.
TEST_F(Overlay, BackKeyOnceShowsTheTipTwiceWithinTwoSecondsQuits) {
    KeyboardManager keys(runtime->stagePtr());
    auto press = [&] {
        // keyDown returns false when a listener has prevented the default action.
        bool notPrevented = runtime->stage().keyDown(rt::KeyboardEvent::BACK);
        EXPECT_FALSE(notPrevented) << "the system's own handling is cancelled";
        runtime->stage().keyUp(rt::KeyboardEvent::BACK);
    };
    press();
    EXPECT_FALSE(runtime->quitRequested());
    ASSERT_EQ(effects->numChildren(), 1);
    auto t = std::dynamic_pointer_cast<EffectTips>(effects->getChildAt(0));
    EXPECT_EQ(t->word_txt->text(), LangUtil::TIPS_QUIT_GAME);
    runUntil(2500);
    press();  // 2.5 s later: a new tip and a new window
    EXPECT_FALSE(runtime->quitRequested());
    EXPECT_TRUE(keys.quitWindowOpen());
    runUntil(4000);
    press();  // 1.5 s after the last
    EXPECT_TRUE(runtime->quitRequested());
    EXPECT_EQ(runtime->exitCode(), 0);
}

TEST_F(Overlay, MenuKeyDoesNothingVisible) {
    KeyboardManager keys(runtime->stagePtr());
    // The menu key is cancelled like the back key, but shows no tip and does not lead to quitting.
    EXPECT_FALSE(runtime->stage().keyDown(rt::KeyboardEvent::MENU));
    runtime->stage().keyUp(rt::KeyboardEvent::MENU);
    EXPECT_EQ(effects->numChildren(), 0);
    EXPECT_FALSE(runtime->quitRequested());
}
