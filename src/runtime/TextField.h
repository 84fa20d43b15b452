#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

// Dynamic or input text in Noto Sans CJK. The field is a box (fieldWidth × fieldHeight) at (0,0);
// text is laid out inside it with alignment and optional word wrap (CJK breaks between any two
// ideographs, Latin at spaces). Input fields take focus on press and receive typed text.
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
    std::string displayText() const;  // masked when displayAsPassword

    // Input: typed text is inserted at the end (respecting maxChars), backspace deletes one code point.
    void insertText(const std::string& utf8);
    void backspace();

    // Laid-out lines for drawing: text, position of the line's left edge and top in local pixels, width.
    struct Line {
        std::string text;
        float x, y, width;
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
    std::string text_;
    Format format_;
    std::uint64_t version_ = 1;
    // Layout cache, valid for the version and box it was made for.
    mutable std::vector<Line> lines_;
    mutable float textW_ = 0, textH_ = 0, lineH_ = 0;
    mutable std::uint64_t laidOutVersion_ = 0;
    mutable float laidOutWidth_ = -1;
    mutable bool laidOutWrap_ = false, laidOutPassword_ = false;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace rt
