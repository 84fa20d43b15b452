/*
 * Turns an int into a row of glyph clips, either at once or through a tween that redraws on each
 * step. setScore() cancels a running count first; draw() then returns the old glyphs to the pool,
 * builds the padded text and places one clip per character. score_ holds the value last drawn, so
 * after an interrupted count the next one starts from where it stood.
 */
#include "gamebase/display/ui/UIScore.h"

#include <cmath>

#include "gamebase/utils/GameObjectPool.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Runtime.h"

namespace gamebase {

namespace {
// Scores with the same glyph name share one pool list, and the prefix sets its key apart from
// plain names.
std::string poolKey(const std::string& glyph) { return "glyph:" + glyph; }
}  // namespace

UIScore::UIScore(const std::shared_ptr<rt::Container>& target, std::string glyph)
    : digits_(std::make_shared<rt::Container>()), glyph_(std::move(glyph)) {
    digits_->name = "UIScore";
    digits_->mouseEnabled = digits_->mouseChildren = false;
    if (target) target->addChild(digits_);
}

UIScore::~UIScore() { stopCount(); }

std::string UIScore::text(int v, unsigned len) {
    std::string t = std::to_string(v);
    // The minus sign counts towards len here: -5 with 2 stays "-5".
    if (t.size() >= len) return t;
    std::string digits = v < 0 ? t.substr(1) : t;
    std::string zeros(len - t.size(), '0');
    // A negative value keeps one zero beyond the padding: -5 with 3 is "-005".
    return v < 0 ? "-0" + zeros + digits : zeros + digits;
}

float UIScore::glyphX(int i, int length, const std::string& align, int spacing) {
    // For 3 glyphs spaced 25 apart, left gives 0, 25, 50, right gives -50, -25, 0 and centre gives
    // -25, 0, 25.
    if (align == ALIGN_LEFT) return static_cast<float>(spacing * i);
    if (align == ALIGN_RIGHT) return static_cast<float>(spacing * (i - length + 1));
    return static_cast<float>(i * spacing) - static_cast<float>(length - 1) * static_cast<float>(spacing) * 0.5f;
}

int UIScore::frameOf(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c == '0') return 10;
    return 12;
}

void UIScore::draw(int v, unsigned len) {
    while (digits_->numChildren() > 0) GameObjectPool::put(poolKey(glyph_), digits_->removeChildAt(digits_->numChildren() - 1));
    score_ = v;
    const std::string t = text(v, len);
    const int l = static_cast<int>(t.size());
    for (int i = 0; i < l; ++i) {
        // The cast is unchecked, so only clips may enter digits_, whose children feed this pool
        // list.
        auto g = std::static_pointer_cast<rt::Clip>(GameObjectPool::take(poolKey(glyph_)));
        if (!g) g = rt::Runtime::exists() ? rt::Runtime::current().art().create(glyph_) : std::make_shared<rt::Clip>();
        if (!g) g = std::make_shared<rt::Clip>();
        digits_->addChild(g);
        g->x = glyphX(i, l, align, spacing);
        g->gotoAndStop(frameOf(t[static_cast<size_t>(i)]));
    }
}

// The tween's callbacks capture this, so the destructor relies on this call to end them.
void UIScore::stopCount() {
    if (count_ && rt::Runtime::exists()) rt::Tween::kill(count_);
    count_ = {};
    counting_.reset();
}

void UIScore::setScore(int v, unsigned len, bool useTween, double second) {
    if (destoryed_) return;
    stopCount();
    if (!useTween) {
        draw(v, len);
        return;
    }
    tweenLen_ = len == 0 ? 1 : len;
    counting_ = std::make_shared<float>(static_cast<float>(score_));
    rt::TweenVars vars;
    vars.onUpdate = [this] {
        // Truncation goes toward zero: 9.8 draws 9 and -9.8 draws -9.
        if (counting_) draw(static_cast<int>(std::trunc(*counting_)), tweenLen_);
    };
    // The last draw uses the int v, because a float holds every whole number only up to 16777216.
    vars.onComplete = [this, v] {
        draw(v, tweenLen_);
        count_ = {};
    };
    count_ = rt::Tween::toValue(counting_, counting_.get(), static_cast<float>(v), second, std::move(vars));
}

void UIScore::setPro(float x, float y, float scaleX, float scaleY, float rotation) {
    digits_->x = x;
    digits_->y = y;
    digits_->scaleX = scaleX;
    digits_->scaleY = scaleY == 0 ? scaleX : scaleY;
    digits_->rotation = rotation;
}

void UIScore::destory() {
    if (destoryed_) return;
    destoryed_ = true;
    stopCount();
    digits_->removeChildren();
    digits_->removeFromParent();
}

}  // namespace gamebase
