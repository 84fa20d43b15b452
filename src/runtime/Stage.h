#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/Container.h"

namespace rt {

class TextField;
class TextCaret;
class Clipboard;

// The display root. Its size is the device screen in pixels; the app scales its own root to fit.
// Input enters here: pointer events go to the hit target (press, release, click, move, over, out,
// release outside), keys and typed text go to the focused object or the stage. A focused input field
// is edited at its caret: a press inside puts the caret at the nearest character boundary, a drag
// from there selects, a double tap selects a word; Left, Right, Home, End move the caret (with Shift
// they extend the selection), Command+A selects all, Backspace and Delete delete the selection or at
// the caret, Command+C/X copy and cut the selection to the clipboard (never a password's),
// Command+V and Shift+Insert paste (keys the IME owns while it composes); typed, pasted and
// committed text replaces the selection or goes in at the caret, each a TEXT_INPUT event
// (cancelable) first. Focus leaving a field drops its selection.
class Stage : public Container {
public:
    Stage(int width, int height);
    std::string className() const override { return "Stage"; }
    int stageWidth() const { return w_; }
    int stageHeight() const { return h_; }
    void resize(int width, int height);  // sends Event::RESIZE

    std::shared_ptr<DisplayObject> focus() const { return focus_.lock(); }
    void setFocus(const std::shared_ptr<DisplayObject>& o);  // FOCUS_OUT / FOCUS_IN

    // Input entry points (stage pixels).
    void pointerDown(float sx, float sy);
    void pointerMove(float sx, float sy);
    void pointerUp(float sx, float sy);
    // mods: KeyboardEvent::SHIFT | COMMAND | ALT. false when the default was prevented.
    bool keyDown(int keyCode, const std::string& keyName = {}, int mods = 0);
    bool keyUp(int keyCode, const std::string& keyName = {}, int mods = 0);
    void textInput(const std::string& utf8);  // typed or IME-committed text; ends a composition
    void paste(const std::string& utf8);      // clipboard text, taken like typed text
    void textEditing(const std::string& utf8, int cursor = -1);  // the IME's composing text ("" ends it)
    // Told the focused input field (nullptr: none) whenever focus changes and after every edit or
    // caret move, so a window can start and stop text input and keep the IME window at the caret.
    using TextInputHook = std::function<void(const TextField* field)>;
    void setTextInputHook(TextInputHook fn);
    const std::shared_ptr<TextCaret>& caretOverlay() const { return caret_; }
    // Where copy and cut put text and paste keys take it from; in the process until a window sets
    // the system's. Never null (nullptr puts an in-process one back).
    Clipboard& clipboard() const { return *clipboard_; }
    void setClipboard(std::shared_ptr<Clipboard> c);
    static constexpr double DOUBLE_TAP_MS = 500;  // a second press on a field this soon, this near,
    static constexpr float DOUBLE_TAP_PX = 24;    // selects the word under it
    float mouseX() const { return mx_; }
    float mouseY() const { return my_; }

    // Dragging: the object follows the pointer keeping its grab offset (no centre snap), its position
    // kept inside `bounds` (parent space) when given. One drag at a time.
    void startDrag(const std::shared_ptr<DisplayObject>& o, bool lockCenter = false, std::optional<Rect> bounds = {});
    void stopDrag();
    std::shared_ptr<DisplayObject> dragTarget() const { return drag_.lock(); }

    // Told of every subtree put on the stage (after its ADDED_TO_STAGE), so a compositor can rasterise
    // its art while the screen loads instead of inside the frame that first shows it. One hook per
    // owner; an empty function removes the owner's hook.
    using AttachHook = std::function<void(const DisplayObject&)>;
    void setAttachHook(const void* owner, AttachHook fn);
    void attached(const DisplayObject& subtree) const;

private:
    int w_, h_;
    float mx_ = 0, my_ = 0;
    std::weak_ptr<DisplayObject> focus_, pressed_, over_, drag_;
    Point dragOffset_;
    std::optional<Rect> dragBounds_;
    std::vector<std::pair<const void*, AttachHook>> attachHooks_;
    std::shared_ptr<TextCaret> caret_;
    std::shared_ptr<Clipboard> clipboard_;
    TextInputHook textInputHook_;
    // A drag selecting in the field it was pressed in, from the press's boundary.
    std::weak_ptr<TextField> selecting_;
    int selectFrom_ = 0;
    // The last press on an input field, for a double tap.
    std::weak_ptr<TextField> lastPressField_;
    double lastPressMs_ = -1;
    Point lastPress_;
    void dragSelect(float sx, float sy);
    bool editKey(TextField& tf, int keyCode, int mods);  // whether the field changed (text, caret or selection)
    void updateDrag();
    TextField* editedField() const;  // the focused input field on this stage, or nullptr
    void insertTyped(const std::string& utf8);
    void edited(TextField& tf, bool textChanged);
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace rt
