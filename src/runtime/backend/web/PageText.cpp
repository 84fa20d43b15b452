// Text typed into the page: a canvas takes no soft keyboard and no input method, so the page keeps a
// hidden text box at the focused field's caret (web/pre.js) while the app's focus is a text field, and
// hands what it receives to the stage here, as the desktop's SDL text events do. Keys that reach SDL
// as keys (Backspace, Enter, arrows on a hardware keyboard) keep coming through SDL.
#include <SDL_keycode.h>
#include <emscripten/emscripten.h>

#include <string>

#include "runtime/Runtime.h"
#include "runtime/Stage.h"

extern "C" {

// Committed text (typed, or an input method's result).
EMSCRIPTEN_KEEPALIVE void kv_text_input(const char* utf8) {
    if (rt::Runtime::exists() && utf8 && *utf8) rt::Runtime::current().stage().textInput(utf8);
}

// The input method's composing text ("" when it ends without a result), its cursor in code points.
EMSCRIPTEN_KEEPALIVE void kv_text_editing(const char* utf8, int cursor) {
    if (rt::Runtime::exists()) rt::Runtime::current().stage().textEditing(utf8 ? utf8 : "", cursor);
}

// A soft keyboard's delete, which arrives as an edit of the hidden box instead of a Backspace key.
EMSCRIPTEN_KEEPALIVE void kv_text_back() {
    if (!rt::Runtime::exists()) return;
    auto& stage = rt::Runtime::current().stage();
    stage.keyDown(SDLK_BACKSPACE, "Backspace");
    stage.keyUp(SDLK_BACKSPACE, "Backspace");
}
}
