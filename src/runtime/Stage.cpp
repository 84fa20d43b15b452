/*
 * Turns raw pointer, key and text input into events on the display tree, and keeps the state that
 * spans several inputs: focus, pressed and hovered objects, text selection and dragging. Objects
 * are held weakly between inputs, so one that leaves the tree is not kept alive by the stage.
 * Listeners can change focus or the tree during a dispatch, so the methods ask for the edited
 * field again afterwards instead of trusting an earlier answer. Edits to the focused input field
 * end in edited(), which updates the caret and the text input hook.
 */
#include "runtime/Stage.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "runtime/Clipboard.h"
#include "runtime/Clock.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/TextCaret.h"
#include "runtime/TextField.h"

namespace rt {

namespace {

bool isAncestorOrSelf(const DisplayObject* a, const DisplayObject* o) {
    for (; o; o = o->parent())
        if (o == a) return true;
    return false;
}
}  // namespace

Stage::Stage(int width, int height)
    : w_(width), h_(height), caret_(std::make_shared<TextCaret>()), clipboard_(std::make_shared<Clipboard>()) {
    name = "stage";
}

// A null argument installs a fresh clipboard, so clipboard_ can be used without a null check.
void Stage::setClipboard(std::shared_ptr<Clipboard> c) { clipboard_ = c ? std::move(c) : std::make_shared<Clipboard>(); }

// Null unless the focused object is an input field that is still on this stage. Removing a field
// from the tree is thus enough to stop its editing, even while focus_ still points at it.
TextField* Stage::editedField() const {
    auto* tf = dynamic_cast<TextField*>(focus().get());
    return tf && tf->type == TextField::Type::Input && tf->stage() == this ? tf : nullptr;
}

void Stage::setTextInputHook(TextInputHook fn) {
    textInputHook_ = std::move(fn);
    // Called at once, so a new hook learns the current state, with null when nothing is being
    // edited.
    if (textInputHook_) textInputHook_(editedField());
}

// The CHANGE listeners run first and may alter the text or move the focus, so the caret and the
// hook are updated after them, from the state they leave. Callers hold a reference that keeps tf
// alive across the dispatch.
void Stage::edited(TextField& tf, bool textChanged) {
    if (textChanged) {
        Event ch(Event::CHANGE, true);
        tf.dispatchEvent(ch);
    }
    caret_->refresh();
    if (textInputHook_) textInputHook_(editedField());
}

void Stage::setAttachHook(const void* owner, AttachHook fn) {
    // Each owner has one hook at most: setting another replaces it, and an empty function just
    // removes it.
    std::erase_if(attachHooks_, [&](const auto& h) { return h.first == owner; });
    if (fn) attachHooks_.emplace_back(owner, std::move(fn));
}

void Stage::attached(const DisplayObject& subtree) const {
    for (std::size_t i = 0; i < attachHooks_.size(); ++i) attachHooks_[i].second(subtree);
}

void Stage::resize(int width, int height) {
    if (width == w_ && height == h_) return;
    w_ = width;
    h_ = height;
    // Sent after both sizes are stored, so listeners read the new ones.
    Event e(Event::RESIZE);
    dispatchEvent(e);
}

void Stage::setFocus(const std::shared_ptr<DisplayObject>& o) {
    auto old = focus_.lock();
    if (old == o) return;
    // Stored before any event goes out, so a FOCUS_OUT listener already sees the new focus. The
    // local old keeps the previous object alive for its event.
    focus_ = o;
    // A composition left behind is dropped, not committed: the IME is told to stop with the focus.
    // The selection goes too; the caret stays where it was.
    if (auto* was = dynamic_cast<TextField*>(old.get())) {
        was->setComposition("");
        was->setCaret(was->caret());
    }
    selecting_.reset();
    auto field = std::dynamic_pointer_cast<TextField>(o);
    caret_->attach(field && field->type == TextField::Type::Input ? field : nullptr);
    if (textInputHook_) textInputHook_(editedField());
    if (old) {
        Event e(Event::FOCUS_OUT, true);
        old->dispatchEvent(e);
    }
    // A FOCUS_OUT listener may have moved the focus on; then o is no longer focused and gets no
    // FOCUS_IN.
    if (o && focus_.lock() == o) {
        Event e(Event::FOCUS_IN, true);
        o->dispatchEvent(e);
    }
}

namespace {
// The object that receives pointer events at a stage point: the hit target, or the stage.
std::shared_ptr<DisplayObject> pointerTarget(Stage& s, float x, float y) {
    if (auto t = s.hitTarget(x, y)) return t;
    // Empty when no shared_ptr owns the stage, which is why callers fall back to this.
    return s.weak_from_this().lock();
}

void send(DisplayObject* target, const char* type, float x, float y) {
    if (!target) return;
    PointerEvent e(type, x, y);
    target->dispatchEvent(e);
}
}  // namespace

void Stage::pointerDown(float sx, float sy) {
    mx_ = sx;
    my_ = sy;
    auto t = pointerTarget(*this, sx, sy);
    DisplayObject* target = t ? t.get() : this;
    pressed_ = t;
    selecting_.reset();
    auto* tf = dynamic_cast<TextField*>(target);
    if (tf && tf->type == TextField::Type::Input) {
        setFocus(t);
        // Listeners run by setFocus() may have sent the focus elsewhere, and then the press must
        // not place a caret.
        if (editedField() == tf) {
            auto field = std::static_pointer_cast<TextField>(t);
            tf->setComposition("");
            Point p = tf->globalToLocal({sx, sy});
            const int at = tf->indexAt(p.x, p.y);
            const Clock* clock = Clock::current();  // without one there is no telling a double tap
            const double now = clock ? clock->now() : -1;
            // The second press has to hit the same field, soon enough and near enough. The test
            // for lastPressMs_ >= 0 rejects the -1 that is stored after a double tap.
            const bool twice = clock && lastPressField_.lock() == field && lastPressMs_ >= 0 && now - lastPressMs_ <= DOUBLE_TAP_MS &&
                               std::hypot(sx - lastPress_.x, sy - lastPress_.y) <= DOUBLE_TAP_PX;
            if (twice) {
                tf->selectWordAt(at);
                lastPressMs_ = -1;  // a third press is a new first one
            } else {
                tf->setCaret(at);
                selecting_ = field;
                selectFrom_ = at;
                lastPressField_ = field;
                lastPressMs_ = now;
                lastPress_ = {sx, sy};
            }
            edited(*tf, false);
        }
    } else if (focus()) {
        // A press on anything but an input field ends editing. MOUSE_DOWN follows below, so its
        // listeners see the focus already settled.
        setFocus(nullptr);
    }
    send(target, PointerEvent::MOUSE_DOWN, sx, sy);
}

void Stage::dragSelect(float sx, float sy) {
    auto f = selecting_.lock();
    // The selection stops following the pointer once its field is no longer the edited one.
    if (!f || editedField() != f.get()) {
        selecting_.reset();
        return;
    }
    Point p = f->globalToLocal({sx, sy});
    const int anchor = f->anchor(), caret = f->caret();
    // One end stays at the pressed index: after a press at 3, moving to 7 selects from 3 to 7, and
    // moving back to 1 selects from 3 to 1. Listeners are told only if an end really moved.
    f->setSelection(selectFrom_, f->indexAt(p.x, p.y));
    if (f->anchor() != anchor || f->caret() != caret) edited(*f, false);
}

void Stage::pointerMove(float sx, float sy) {
    mx_ = sx;
    my_ = sy;
    // The dragged object moves before the hit test, so the target is found in its new position.
    updateDrag();
    dragSelect(sx, sy);
    auto t = pointerTarget(*this, sx, sy);
    DisplayObject* target = t ? t.get() : this;
    auto old = over_.lock();
    if (old.get() != target) {
        // Updated before the events are sent, so input arriving from a MOUSE_OUT listener compares
        // against the new target.
        over_ = t;
        if (old) send(old.get(), PointerEvent::MOUSE_OUT, sx, sy);
        send(target, PointerEvent::MOUSE_OVER, sx, sy);
    }
    send(target, PointerEvent::MOUSE_MOVE, sx, sy);
}

void Stage::pointerUp(float sx, float sy) {
    mx_ = sx;
    my_ = sy;
    updateDrag();
    dragSelect(sx, sy);
    selecting_.reset();
    auto t = pointerTarget(*this, sx, sy);
    DisplayObject* target = t ? t.get() : this;
    auto pressed = pressed_.lock();
    // Cleared before any dispatch, while the local copy keeps the object alive through MOUSE_UP
    // and the event after it. If a MOUSE_UP listener takes it off the stage, it gets
    // RELEASE_OUTSIDE instead of CLICK.
    pressed_.reset();
    send(target, PointerEvent::MOUSE_UP, sx, sy);
    if (!pressed) return;
    // A click needs press and release on the same object (or inside it, when the tree changed
    // under the pointer); anything else is a release outside, told to the pressed object.
    if (isAncestorOrSelf(pressed.get(), target) && pressed->stage() == this)
        send(pressed.get(), PointerEvent::CLICK, sx, sy);
    else
        send(pressed.get(), PointerEvent::RELEASE_OUTSIDE, sx, sy);
}

bool Stage::keyDown(int keyCode, const std::string& keyName, int mods) {
    auto f = focus();
    if (f && f->stage() != this) f.reset();
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, keyName, mods);
    // Listeners come first and can hold back the edit: when the dispatch returns false, the key
    // does not reach the field. The return value is the dispatch's result, not whether text
    // changed.
    bool ok = (f ? f.get() : this)->dispatchEvent(e);
    TextField* tf = ok ? editedField() : nullptr;
    if (!tf || !tf->composition().empty()) return ok;  // while composing, keys are the IME's
    auto keep = tf->self();  // a listener told of the edit may take the field away
    editKey(*tf, keyCode, mods);
    return ok;
}

bool Stage::editKey(TextField& tf, int keyCode, int mods) {
    const bool shift = (mods & KeyboardEvent::SHIFT) != 0, command = (mods & KeyboardEvent::COMMAND) != 0;
    // Remembered so that a key with no effect, such as Left at the start of the text, reports
    // nothing.
    const int caret = tf.caret(), anchor = tf.anchor();
    bool changed = false;
    switch (keyCode) {
    case SDLK_BACKSPACE: changed = tf.backspace(); break;
    case SDLK_DELETE: changed = tf.deleteForward(); break;
    case SDLK_LEFT: tf.moveCaret(TextField::Move::Left, shift); break;
    case SDLK_RIGHT: tf.moveCaret(TextField::Move::Right, shift); break;
    case SDLK_HOME: tf.moveCaret(TextField::Move::Home, shift); break;
    case SDLK_END: tf.moveCaret(TextField::Move::End, shift); break;
    case SDLK_a:
        if (!command) return false;
        tf.selectAll();
        break;
    case SDLK_c:
    case SDLK_x:
        if (!command || !tf.copyable()) return false;  // a password is never copied out
        clipboard_->setText(tf.selectedText());
        if (keyCode == SDLK_x) changed = tf.deleteSelection();
        break;
    case SDLK_v:
    case SDLK_INSERT:
        // V pastes with the command modifier, Insert with shift.
        if (keyCode == SDLK_v ? !command : !shift) return false;
        // paste() reports its own edit, so this returns directly and skips the report below.
        if (std::string clip = clipboard_->text(); !clip.empty()) paste(clip);
        return true;
    default: return false;
    }
    const bool moved = tf.caret() != caret || tf.anchor() != anchor;
    if (changed || moved) edited(tf, changed);
    return changed || moved;
}

bool Stage::keyUp(int keyCode, const std::string& keyName, int mods) {
    auto f = focus();
    if (f && f->stage() != this) f.reset();
    KeyboardEvent e(KeyboardEvent::KEY_UP, keyCode, keyName, mods);
    return (f ? f.get() : this)->dispatchEvent(e);
}

void Stage::textInput(const std::string& utf8) { insertTyped(utf8); }

void Stage::paste(const std::string& utf8) { insertTyped(utf8); }

void Stage::insertTyped(const std::string& utf8) {
    TextField* tf = editedField();
    if (!tf) return;
    auto keep = tf->self();  // a listener may take the field away
    const bool composing = !tf->composition().empty();
    tf->setComposition("");  // what is committed arrives as this text
    TextInputEvent e(utf8);
    if (!tf->dispatchEvent(e)) {
        // The text was refused, but the composition is already gone, and the caret and hook still
        // have to learn of that.
        if (composing) edited(*tf, false);
        return;
    }
    // Inserts the event's text and not the argument, so a listener can replace what was typed.
    edited(*tf, tf->insertText(e.text));
}

void Stage::textEditing(const std::string& utf8, int cursor) {
    TextField* tf = editedField();
    if (!tf) return;
    // Composing over a selection replaces it, as typing would.
    const bool removed = !utf8.empty() && tf->deleteSelection();
    tf->setComposition(utf8, cursor);
    edited(*tf, removed);
}

void Stage::startDrag(const std::shared_ptr<DisplayObject>& o, bool lockCenter, std::optional<Rect> bounds) {
    drag_ = o;
    dragBounds_ = bounds;
    dragOffset_ = {};
    if (!o) return;
    if (!lockCenter) {
        Point p{mx_, my_};
        if (auto* par = o->parent()) p = par->globalToLocal(p);
        // The offset is in the parent's coordinates: an object at x 100 grabbed at 110 gets -10,
        // so with the pointer at 150 it sits at 140. With lockCenter the offset stays 0 and the
        // object's origin jumps to the pointer.
        dragOffset_ = {o->x - p.x, o->y - p.y};
    }
    updateDrag();
}

void Stage::stopDrag() {
    drag_.reset();
    dragBounds_.reset();
}

void Stage::updateDrag() {
    auto o = drag_.lock();
    if (!o) return;
    Point p{mx_, my_};
    // Converted afresh on each update, so the object stays under the pointer even if its parent
    // has moved.
    if (auto* par = o->parent()) p = par->globalToLocal(p);
    float nx = p.x + dragOffset_.x, ny = p.y + dragOffset_.y;
    if (dragBounds_) {
        // std::clamp needs its lower limit not above the upper one; the max ensures that, and
        // bounds that end left of their start pin the object to the start.
        nx = std::clamp(nx, dragBounds_->x, std::max(dragBounds_->x, dragBounds_->right()));
        ny = std::clamp(ny, dragBounds_->y, std::max(dragBounds_->y, dragBounds_->bottom()));
    }
    o->x = nx;
    o->y = ny;
}

}  // namespace rt
