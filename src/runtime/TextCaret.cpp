#include "runtime/TextCaret.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Container.h"
#include "runtime/TextField.h"

namespace rt {

namespace {
double clockNow() {
    Clock* c = Clock::current();
    return c ? c->now() : 0;
}

// Puts `o` right above (or right below) `field` among the children of `p`, moving it only when needed.
void stackBeside(Container& p, const DisplayObject* field, const std::shared_ptr<DisplayObject>& o, bool above) {
    const int fi = p.getChildIndex(field), oi = p.getChildIndex(o.get());
    if (fi < 0 || (oi >= 0 && oi == (above ? fi + 1 : fi - 1))) return;
    // Taken out from below the field, it moves the field down one.
    p.addChildAt(o, fi - (oi >= 0 && oi < fi ? 1 : 0) + (above ? 1 : 0));
}

void follow(DisplayObject& o, const TextField& f) {
    o.x = f.x;
    o.y = f.y;
    o.scaleX = f.scaleX;
    o.scaleY = f.scaleY;
    o.rotation = f.rotation;
    o.alpha = f.alpha;
    o.visible = f.visible;
}

// Redrawn only when it looks different, so an idle caret costs no raster per frame.
void draw(Shape& s, const std::vector<Rect>& rects, std::uint32_t color, float alpha, float radius = 0) {
    auto corner = [&](const Rect& r) { return std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2); };
    const auto& cur = s.commands();
    bool same = cur.size() == rects.size();
    for (std::size_t i = 0; same && i < rects.size(); ++i)
        same = cur[i].x == rects[i].x && cur[i].y == rects[i].y && cur[i].w == rects[i].width &&
               cur[i].h == rects[i].height && cur[i].rgb == color && cur[i].alpha == alpha && cur[i].r == corner(rects[i]);
    if (same) return;
    s.clear();
    for (const Rect& r : rects) {
        if (radius > 0) s.fillRoundRect(r.x, r.y, r.width, r.height, corner(r), color, alpha);
        else s.fillRect(r.x, r.y, r.width, r.height, color, alpha);
    }
}
}  // namespace

TextCaret::TextCaret() : highlight_(std::make_shared<Shape>()) {
    name = "caret";
    mouseEnabled = false;
    highlight_->name = "selection";
    highlight_->mouseEnabled = false;
}

TextCaret::~TextCaret() { removeEventListenersOf(this); }

void TextCaret::attach(const std::shared_ptr<TextField>& f) {
    if (!f) {
        detach();
        return;
    }
    field_ = f;
    seenCaret_ = -1;  // a newly focused field starts its blink with the bar shown
    if (!listening_) {
        listening_ = true;
        addEventListener(Event::ENTER_FRAME, [this](Event&) { refresh(); }, false, 0, this);
    }
    refresh();
}

void TextCaret::detach() {
    field_.reset();
    if (listening_) {
        removeEventListenersOf(this);
        listening_ = false;
    }
    takeOff();
}

void TextCaret::takeOff() {
    if (!commands().empty()) clear();
    barShown_ = false;
    removeFromParent();
    if (!highlight_->commands().empty()) highlight_->clear();
    highlight_->removeFromParent();
}

void TextCaret::refresh() {
    auto f = field_.lock();
    Container* p = f ? f->parent() : nullptr;
    if (!f || !p || !f->stage()) {
        // Not where it can be seen (taken off, or not yet on the stage): nothing drawn until it is.
        takeOff();
        return;
    }
    // The highlight right below the field, behind its text; the caret right above it.
    std::vector<Rect> selection = f->selectionRects();
    if (selection.empty()) {
        if (!highlight_->commands().empty()) highlight_->clear();
        highlight_->removeFromParent();
    } else {
        stackBeside(*p, f.get(), highlight_, false);
        follow(*highlight_, *f);
        draw(*highlight_, selection, f->format().color, SELECTION_ALPHA, f->format().size / 6);
    }
    stackBeside(*p, f.get(), std::static_pointer_cast<TextCaret>(shared_from_this()), true);
    follow(*this, *f);

    const double now = clockNow();
    if (f->version() != seenVersion_ || f->caret() != seenCaret_) {
        seenVersion_ = f->version();
        seenCaret_ = f->caret();
        since_ = now;
    }
    const double phase = std::fmod(std::max(0.0, now - since_), BLINK_MS);
    const bool bar = phase < BLINK_MS / 2 && selection.empty();
    std::vector<Rect> rects = f->compositionRects();
    if (bar) rects.push_back(f->caretRect());
    draw(*this, rects, f->format().color, 1);
    barShown_ = bar;
}

}  // namespace rt
