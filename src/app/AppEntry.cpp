// The runtime's own start: the showcase scene, fitted to the screen, with a working button, counter
// and name field. The app proper replaces this file with its start-up.
#include "app/AppEntry.h"

#include <algorithm>
#include <memory>

#include "runtime/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/PointerEvent.h"
#include "runtime/Runtime.h"
#include "runtime/ScriptRunner.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

void fit(rt::Stage& st, rt::Clip& scene) {
    float s = std::min(st.stageWidth() / 1024.f, st.stageHeight() / 768.f);
    scene.scaleX = scene.scaleY = s;
    scene.x = (st.stageWidth() - 1024 * s) / 2;
    scene.y = (st.stageHeight() - 768 * s) / 2;
}

}  // namespace

void kvAppStart(rt::Runtime& runtime, rt::ScriptRunner* script) {
    rt::Stage& st = runtime.stage();
    std::shared_ptr<rt::Clip> scene = runtime.art().create("showcase.scene");
    scene->name = "showcase";
    fit(st, *scene);
    st.addChild(scene);
    scene->play();

    std::weak_ptr<rt::Clip> weakScene = scene;
    st.addEventListener(rt::Event::RESIZE, [&st, weakScene](rt::Event&) {
        if (auto s = weakScene.lock()) fit(st, *s);
    }, false, 0, scene.get());

    auto button = scene->getChild<rt::Clip>("play_btn");
    auto count = scene->getChild<rt::TextField>("count_txt");
    if (!button || !count) return;
    button->gotoAndStop(1);
    std::weak_ptr<rt::Clip> weakButton = button;
    std::weak_ptr<rt::TextField> weakCount = count;
    auto taps = std::make_shared<int>(0);
    button->addEventListener(rt::PointerEvent::MOUSE_DOWN, [weakButton](rt::Event&) {
        if (auto b = weakButton.lock()) b->gotoAndStop(2);
    });
    auto release = [weakButton](rt::Event&) {
        if (auto b = weakButton.lock()) b->gotoAndStop(1);
    };
    button->addEventListener(rt::PointerEvent::MOUSE_UP, release);
    button->addEventListener(rt::PointerEvent::RELEASE_OUTSIDE, release);
    button->addEventListener(rt::PointerEvent::CLICK, [weakCount, weakScene, taps](rt::Event&) {
        ++*taps;
        if (auto c = weakCount.lock()) c->setText("点了 " + std::to_string(*taps) + " 次");
        if (auto s = weakScene.lock()) {
            // Every tap sends the critter to its blink, to show a nested timeline being driven by code.
            if (auto critter = s->getChild<rt::Clip>("critter_mc"))
                if (auto body = critter->getChild<rt::Clip>("body_mc")) body->gotoAndPlay("blink");
        }
    });
    (void)script;
}
