#include "runtime/TextCaret.h"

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
}  // namespace

TextCaret::TextCaret() {
    name = "caret";
    mouseEnabled = false;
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
    clear();
    barShown_ = false;
    removeFromParent();
}

void TextCaret::refresh() {
    auto f = field_.lock();
    Container* p = f ? f->parent() : nullptr;
    if (!f || !p || !f->stage()) {
        // Not where it can be seen (taken off, or not yet on the stage): nothing drawn until it is.
        clear();
        barShown_ = false;
        removeFromParent();
        return;
    }
    // Right above the field among its siblings.
    int fi = -1, mi = -1;
    for (int i = 0; i < p->numChildren(); ++i) {
        auto c = p->getChildAt(i);
        if (c.get() == f.get()) fi = i;
        else if (c.get() == this) mi = i;
    }
    if (mi < 0 || mi != fi + 1) {
        auto self = std::static_pointer_cast<TextCaret>(shared_from_this());
        if (mi >= 0 && mi < fi) --fi;  // taking it out moves the field down one
        p->addChildAt(self, fi + 1);
    }
    x = f->x;
    y = f->y;
    scaleX = f->scaleX;
    scaleY = f->scaleY;
    rotation = f->rotation;
    alpha = f->alpha;
    visible = f->visible;

    const double now = clockNow();
    if (f->version() != seenVersion_ || f->caret() != seenCaret_) {
        seenVersion_ = f->version();
        seenCaret_ = f->caret();
        since_ = now;
    }
    const double phase = std::fmod(std::max(0.0, now - since_), BLINK_MS);
    const bool bar = phase < BLINK_MS / 2;
    std::vector<Rect> rects = f->compositionRects();
    if (bar) rects.push_back(f->caretRect());
    // Redrawn only when it looks different, so an idle caret costs no raster per frame.
    const std::uint32_t color = f->format().color;
    const auto& cur = commands();
    bool same = cur.size() == rects.size();
    for (std::size_t i = 0; same && i < rects.size(); ++i)
        same = cur[i].x == rects[i].x && cur[i].y == rects[i].y && cur[i].w == rects[i].width &&
               cur[i].h == rects[i].height && cur[i].rgb == color;
    if (!same) {
        clear();
        for (const Rect& r : rects) fillRect(r.x, r.y, r.width, r.height, color);
    }
    barShown_ = bar;
}

}  // namespace rt
