#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

// Dynamic or input text in Noto Sans CJK. The field is a box (fieldWidth × fieldHeight) at (0,0);
// text is laid out inside it with alignment and optional word wrap (CJK breaks between any two
// ideographs, Latin at spaces). Input fields take focus on press and are edited at a caret: typed,
// pasted and committed IME text goes in there, cut to maxChars, replacing the selection if there is
// one; an IME's composing text is shown at the caret (masked too in a password field) until it is
// committed or dropped.
class TextField : public DisplayObject {
public:
    enum class Type { Dynamic, Input };
    enum class Align { Left, Center, Right };
    struct Format {
        float size = 24;
        std::uint32_t color = 0x3b2a1a;
        bool bold = false;
        Align align = Align::Left;
        float leading = 0;  // extra pixels between lines
    };

    TextField();
    std::string className() const override { return "TextField"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& utf8);  // invalid UTF-8 is repaired, never rejected
    void appendText(const std::string& utf8);
    const Format& format() const { return format_; }
    void setFormat(const Format& f);

    float fieldWidth = 100, fieldHeight = 30;
    bool wordWrap = false;
    bool multiline = false;
    Type type = Type::Dynamic;
    int maxChars = 0;  // 0 = no limit; counted in code points
    bool displayAsPassword = false;
    bool selectable = false;

    // Measured size of the laid-out text, in local pixels.
    float textWidth() const;
    float textHeight() const;
    int numLines() const;
    std::string displayText() const;  // the composition at the caret included; masked when displayAsPassword

    // Input editing. The caret is a code-point index into text(), 0..length; setText and appendText
    // put it at the end. Each call returns whether the text changed.
    enum class Move { Left, Right, Home, End };
    int caret() const { return caret_; }
    void setCaret(int index);  // clamped to the text; drops the selection
    // extend: the selection's anchor stays where it is (Shift+arrows). Without it a selection
    // collapses: Left to its start, Right to its end, Home and End to the text's ends.
    void moveCaret(Move m, bool extend = false);
    bool insertText(const std::string& utf8);  // at the caret or over the selection, control characters dropped, cut to the room
    bool backspace();                          // the selection, or the code point before the caret
    bool deleteForward();                      // the selection, or the code point after the caret
    int length() const;                        // code points
    int room() const;                          // code points that still fit (INT_MAX without a limit)

    // Selection: the code points between the anchor and the caret, none when they meet. Code that
    // sets the text, a composition starting and a caret set without extending all drop it.
    int anchor() const { return anchor_; }
    int selectionBegin() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }
    void setSelection(int anchor, int caret);  // both clamped; the caret is the end that moves
    void selectAll();
    void selectWordAt(int index);  // the run of letters, ideographs, punctuation or spaces there; all of a password
    std::string selectedText() const;  // of text(), never the mask
    bool copyable() const { return hasSelection() && !displayAsPassword; }  // a password never leaves its field
    bool deleteSelection();

    // IME composition: shown at the caret, underlined, not part of text() until committed (then it is
    // inserted like typed text). cursor: the IME's cursor inside it, in code points (-1: its end).
    void setComposition(const std::string& utf8, int cursor = -1);
    const std::string& composition() const { return composition_; }
    bool commitComposition();  // inserts what is composed (cut to room()) and ends the composition

    // Geometry in local pixels, from the laid-out lines: the caret's bar (the IME cursor while
    // composing), the underline runs of the composition (one a line), and the text index nearest a
    // point (a tap: the closest character boundary on the line under it).
    Rect caretRect() const;
    std::vector<Rect> compositionRects() const;
    std::vector<Rect> selectionRects() const;  // one a line, the line's height, cut to the field's box
    int indexAt(float lx, float ly) const;

    // Laid-out lines for drawing: text, position of the line's left edge and top in local pixels, width.
    struct Line {
        std::string text;
        float x, y, width;
        std::size_t from = 0, to = 0;  // code points of displayText() on this line, trailing spaces included
    };
    const std::vector<Line>& lines() const;
    float lineHeight() const;  // one line, without leading
    static constexpr float GUTTER = 2;  // padding between the box and the text on every side

    std::uint64_t version() const { return version_; }
    Rect localBounds() const override { return {0, 0, fieldWidth, fieldHeight}; }
    bool hitLocal(float lx, float ly) const override { return localBounds().contains(lx, ly); }

private:
    void changed();
    void layout() const;
    float xOf(std::size_t displayIndex, const Line** line) const;  // x of a boundary in displayText()
    std::string shownComposition() const;
    void place(int anchor, int caret);  // both already clamped
    std::vector<Rect> runRects(std::size_t from, std::size_t to) const;  // boundaries of displayText(), one a line
    std::string text_;
    int caret_ = 0, anchor_ = 0;
    std::string composition_;
    int compositionCursor_ = 0;
    Format format_;
    std::uint64_t version_ = 1;
    // Layout cache, valid for the version and box it was made for.
    mutable std::vector<Line> lines_;
    mutable float textW_ = 0, textH_ = 0, lineH_ = 0;
    mutable float scrollX_ = 0;  // a long input line's sideways scroll, kept between layouts
    mutable std::uint64_t laidOutVersion_ = 0, laidOutFonts_ = 0;  // laidOutFonts_: FontCache::generation()
    mutable float laidOutWidth_ = -1;
    mutable bool laidOutWrap_ = false, laidOutPassword_ = false;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace rt
