/*
 * Feeds pointer, key and text input straight into a Stage and checks which object receives which
 * event. The fixture places two buttons with a gap between them, and a Recorder writes down the
 * pointer events aimed at each. Press, drag and focus are state that the Stage keeps between
 * calls, so the order of calls in a test is part of what it checks. Some listeners replace or
 * release the pressed object midway, and the later calls must cope with that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Container.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

using namespace rt;

namespace {
// The Shape gives the container its clickable area, from x, y to x + w, y + h on the stage. The
// recorded events name the container as target, not the Shape inside it.
std::shared_ptr<Container> button(const std::string& name, float x, float y, float w, float h) {
    auto c = std::make_shared<Container>();
    auto s = std::make_shared<Shape>();
    s->fillRect(0, 0, w, h, 0x7ccf5a);
    c->addChild(s);
    c->name = name;
    c->x = x;
    c->y = y;
    return c;
}

struct Recorder {
    std::vector<std::string> log;
    void watch(DisplayObject& o) {
        for (const char* t : {PointerEvent::MOUSE_DOWN, PointerEvent::MOUSE_UP, PointerEvent::CLICK, PointerEvent::MOUSE_OVER,
                              PointerEvent::MOUSE_OUT, PointerEvent::RELEASE_OUTSIDE}) {
            // The listener keeps this and a reference to o, so both must outlive any event sent.
            // Comparing currentTarget with target leaves out events that merely bubble through.
            o.addEventListener(t, [this, &o, t](Event& e) {
                if (e.currentTarget == e.target) log.push_back(o.name + ":" + t);
            });
        }
    }
};
}  // namespace

class StageInput : public ::testing::Test {
protected:
    // On the stage a covers x from 0 to 100 and b from 200 to 300, both with y from 0 to 100.
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    std::shared_ptr<Container> a = button("a", 0, 0, 100, 100);
    std::shared_ptr<Container> b = button("b", 200, 0, 100, 100);
    Recorder rec;
    void SetUp() override {
        stage->addChild(a);
        stage->addChild(b);
        rec.watch(*a);
        rec.watch(*b);
    }
};

TEST_F(StageInput, ClickNeedsPressAndReleaseOnTheSameObject) {
    stage->pointerDown(50, 50);
    stage->pointerUp(60, 60);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"a:mouseDown", "a:mouseUp", "a:click"}));
    rec.log.clear();
    stage->pointerDown(50, 50);
    // x = 250 lies in b, so b gets the mouseUp while a, where the press began, gets releaseOutside
    // and no click.
    stage->pointerUp(250, 50);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"a:mouseDown", "b:mouseUp", "a:releaseOutside"}));
}

TEST_F(StageInput, ClickSurvivesTheButtonSwappingItsArtOnPress) {
    // The Shape that was pressed is gone by the time of release, so the click has to be matched on
    // the container.
    a->addEventListener(PointerEvent::MOUSE_DOWN, [&](Event&) {
        a->removeChildren();  // frame 2 of a button: new art
        auto s = std::make_shared<Shape>();
        s->fillRect(0, 0, 100, 100, 0xff7a59);
        a->addChild(s);
    });
    stage->pointerDown(50, 50);
    stage->pointerUp(50, 50);
    EXPECT_EQ(rec.log.back(), "a:click");
}

TEST_F(StageInput, OverAndOutFollowThePointer) {
    stage->pointerMove(50, 50);
    // Still inside a, so this move adds nothing to the log. The next one leaves a before it enters
    // b.
    stage->pointerMove(60, 50);
    stage->pointerMove(250, 50);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"a:mouseOver", "a:mouseOut", "b:mouseOver"}));
    EXPECT_FLOAT_EQ(stage->mouseX(), 250);
}

TEST_F(StageInput, LocalCoordinatesPerListener) {
    float lx = -1, ly = -1;
    b->addEventListener(PointerEvent::MOUSE_DOWN, [&](Event& e) {
        auto& p = static_cast<PointerEvent&>(e);
        lx = p.localX;
        ly = p.localY;
    });
    // b stands at 200, 0, so stage point 230, 40 is 30, 40 in its own coordinates.
    stage->pointerDown(230, 40);
    EXPECT_FLOAT_EQ(lx, 30);
    EXPECT_FLOAT_EQ(ly, 40);
}

TEST_F(StageInput, ReleasingTheTargetInsideItsPressIsSafe) {
    // Drops both the stage's reference and the fixture's, so the later pointerUp finds that the
    // pressed object no longer exists.
    a->addEventListener(PointerEvent::MOUSE_DOWN, [&](Event&) {
        stage->removeChild(a.get());
        a.reset();
    });
    stage->pointerDown(50, 50);
    stage->pointerUp(50, 50);
    EXPECT_EQ(a, nullptr);
}

TEST_F(StageInput, DragKeepsGrabOffsetAndStaysInBounds) {
    stage->pointerDown(210, 20);
    // The press at 210, 20 grabs b 10 right of and 20 below its origin, so a pointer at 230, 30
    // puts b at 220, 10. The rectangle limits the origin of b, not its whole area: x from 150 to
    // 250 and y from 0 to 50.
    stage->startDrag(b, false, Rect{150, 0, 100, 50});
    stage->pointerMove(230, 30);  // +20,+10
    EXPECT_FLOAT_EQ(b->x, 220);
    EXPECT_FLOAT_EQ(b->y, 10);
    struct Case { float px, py, x, y; } cases[] = {
        {0, 0, 150, 0},        // clamped to the left and top edges
        {900, 900, 250, 50},   // right and bottom edges
    };
    for (auto& c : cases) {
        stage->pointerMove(c.px, c.py);
        EXPECT_FLOAT_EQ(b->x, c.x);
        EXPECT_FLOAT_EQ(b->y, c.y);
    }
    stage->stopDrag();
    // With the drag still on, this would have moved b to 190; it stays at 250.
    stage->pointerMove(200, 20);
    EXPECT_FLOAT_EQ(b->x, 250);
    EXPECT_EQ(stage->dragTarget(), nullptr);
}

TEST_F(StageInput, DragWithLockCenterPutsTheOriginUnderThePointer) {
    stage->pointerMove(120, 130);
    // Locking drops the grab offset and moves a at once, without waiting for another pointer move.
    // It is the origin that lands on the pointer, not the middle of the art.
    stage->startDrag(a, true);
    EXPECT_FLOAT_EQ(a->x, 120);
    EXPECT_FLOAT_EQ(a->y, 130);
}

TEST_F(StageInput, KeysGoToTheFocusedObjectAndBubbleToTheStage) {
    std::vector<std::string> log;
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        log.push_back("stage:" + std::to_string(static_cast<KeyboardEvent&>(e).keyCode));
    });
    a->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { log.push_back("a"); });
    // Nothing has focus, so the key goes to the stage itself. The result is true because no
    // listener prevented the default.
    EXPECT_TRUE(stage->keyDown(KeyboardEvent::BACK));
    stage->setFocus(a);
    stage->keyDown(65);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:16777238", "a", "stage:65"}));
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [](Event& e) { e.preventDefault(); });
    EXPECT_FALSE(stage->keyDown(KeyboardEvent::BACK));
}

TEST_F(StageInput, InputFieldTakesFocusOnPressAndReceivesText) {
    auto field = std::make_shared<TextField>();
    field->type = TextField::Type::Input;
    field->x = 0;
    field->y = 200;
    field->fieldWidth = 200;
    field->fieldHeight = 40;
    field->maxChars = 4;
    stage->addChild(field);
    int changes = 0;
    field->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });

    stage->textInput("x");  // nothing focused yet
    EXPECT_EQ(field->text(), "");
    // Inside the field, which covers x from 0 to 200 and y from 200 to 240.
    stage->pointerDown(10, 210);
    stage->pointerUp(10, 210);
    EXPECT_EQ(stage->focus(), field);
    stage->textInput("你好");
    // The limit counts code points, not bytes: the two Chinese characters use 2 of the 4, so "ab"
    // fits and "c" is dropped.
    stage->textInput("abc");  // only two more code points fit
    EXPECT_EQ(field->text(), "你好ab");
    stage->keyDown(8);  // backspace removes one code point
    EXPECT_EQ(field->text(), "你好a");
    // One change for each of the two accepted texts and one for the backspace; the "x" typed
    // without focus caused none.
    EXPECT_EQ(changes, 3);
    stage->pointerDown(50, 50);  // pressing elsewhere takes focus away
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST_F(StageInput, FocusEventsAndCancelledTyping) {
    auto field = std::make_shared<TextField>();
    field->type = TextField::Type::Input;
    stage->addChild(field);
    std::vector<std::string> log;
    for (auto* o : {static_cast<DisplayObject*>(field.get()), static_cast<DisplayObject*>(a.get())}) {
        // The target check ignores focus events that reach o from some other object.
        o->addEventListener(Event::FOCUS_IN, [&log, o](Event& e) { if (e.target == o) log.push_back("in"); });
        o->addEventListener(Event::FOCUS_OUT, [&log, o](Event& e) { if (e.target == o) log.push_back("out"); });
    }
    stage->setFocus(field);
    stage->setFocus(field);  // no change, no events
    field->addEventListener(TextInputEvent::TEXT_INPUT, [](Event& e) { e.preventDefault(); });
    stage->textInput("blocked");
    EXPECT_EQ(field->text(), "");
    stage->setFocus(a);
    // The field gains focus, then loses it to a, which gains it.
    EXPECT_EQ(log, (std::vector<std::string>{"in", "out", "in"}));
    // The fixture still owns a, so its listener stays alive and would count if the key were sent
    // there.
    stage->removeChild(a.get());
    int keys = 0;
    a->addEventListener(KeyboardEvent::KEY_UP, [&](Event&) { ++keys; });
    stage->keyUp(65);  // the focused object left the stage: keys go to the stage
    EXPECT_EQ(keys, 0);
}
