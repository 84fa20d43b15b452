#include "runtime/backend/HeadlessBackend.h"

#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace rt {

void HeadlessBackend::pollInput(Runtime& rt) {
    // Input pushed by a handler of this very input waits for the next frame.
    std::deque<Input> now;
    now.swap(queue_);
    Stage& st = rt.stage();
    for (const auto& in : now) {
        switch (in.kind) {
        case Input::PointerDown: st.pointerDown(in.x, in.y); break;
        case Input::PointerMove: st.pointerMove(in.x, in.y); break;
        case Input::PointerUp: st.pointerUp(in.x, in.y); break;
        case Input::KeyDown: st.keyDown(in.keyCode, in.text); break;
        case Input::KeyUp: st.keyUp(in.keyCode, in.text); break;
        case Input::Text: st.textInput(in.text); break;
        }
    }
}

}  // namespace rt
