#pragma once
#include <memory>
#include <string>

#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Tween.h"

namespace gamebase {

// A number drawn with digit glyphs (frames 1-9 the digits 1-9, 10 zero, 12 the minus sign) in a
// digit container of its own inside a target container. Glyphs come from the pool and go back to
// it on every redraw, so a warm score makes no new objects.
class UIScore {
public:
    static constexpr const char* ALIGN_CENTER = "align_center";
    static constexpr const char* ALIGN_LEFT = "align_left";
    static constexpr const char* ALIGN_RIGHT = "align_right";

    explicit UIScore(const std::shared_ptr<rt::Container>& target, std::string glyph = "num");
    ~UIScore();
    UIScore(const UIScore&) = delete;
    UIScore& operator=(const UIScore&) = delete;

    int spacing = 25;
    std::string align = ALIGN_CENTER;
    int score() const { return score_; }

    // v with at least len characters, at once or counting to it in `second` seconds.
    void setScore(int v, unsigned len = 0, bool useTween = false, double second = 1);
    // Places the digit container; scaleY 0 means the same as scaleX.
    void setPro(float x = 0, float y = 0, float scaleX = 1, float scaleY = 0, float rotation = 0);
    bool visible() const { return digits_->visible; }
    void setVisible(bool v) { digits_->visible = v; }
    // Drops the glyphs (not into the pool) and takes the digit container out of the target.
    void destory();

    const std::shared_ptr<rt::Container>& digits() const { return digits_; }

    // The drawn text of v padded to len: -5 with 3 is "-005", 7 with 2 is "07".
    static std::string text(int v, unsigned len);
    static float glyphX(int i, int length, const std::string& align, int spacing);
    static int frameOf(char c);

private:
    void draw(int v, unsigned len);
    void stopCount();
    std::shared_ptr<rt::Container> digits_;
    std::string glyph_;
    int score_ = 0;
    unsigned tweenLen_ = 1;
    std::shared_ptr<float> counting_;  // the count tween's value; also the tween's owner
    rt::TweenHandle count_;
    bool destoryed_ = false;
};

}  // namespace gamebase
