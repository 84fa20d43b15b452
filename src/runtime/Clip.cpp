/*
 * Plays a symbol's timeline by keeping a container's children in step with the current frame.
 * Playing, stepping and jumping all end in enterFrame, which records the frame, reconciles the
 * children with the symbol's declarations and then runs that frame's script. A child whose key is
 * declared on both the old and the new frame stays the same object, so what code did to it can
 * last. Children that code added are kept, and declared children that code removed are not brought
 * back while their key lasts.
 */
#include "runtime/Clip.h"

#include <algorithm>
#include <map>
#include <set>

#include "runtime/ArtTypes.h"
#include "runtime/Log.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

namespace rt {

namespace {
// A symbol that (through its instances) contains itself would nest forever; stop well before.
constexpr int MAX_DEPTH = 24;
// Returned by reference for clips without a symbol, so they must outlive the call.
const std::vector<FrameLabel> NO_LABELS;
const std::string NO_NAME;
}  // namespace

struct Clip::Impl {
    struct Live {
        // Weak, so this record doesn't keep alive a child that code has removed.
        std::weak_ptr<DisplayObject> object;
        const ChildDecl* decl = nullptr;  // the declaration that placed it last
    };
    std::map<std::string, Live> live;  // declared children by identity key
    // False until a frame has been entered; until then a goto to the current frame still builds
    // the children.
    bool built = false;
    int depth = 0;
};

Clip::Clip() : Container(Kind::Clip), impl_(std::make_unique<Impl>()) {}

Clip::Clip(std::shared_ptr<const SymbolDef> symbol) : Container(Kind::Clip), symbol_(std::move(symbol)), impl_(std::make_unique<Impl>()) {
    if (symbol_ && symbol_->mask) maskRect = symbol_->mask;
}

Clip::~Clip() = default;

// Depth and play state must be set before enterFrame, which builds nested clips recursively and
// passes the depth on. Frame 1 is entered here before any script can be added, so a script added
// later for frame 1 waits until that frame is entered again.
std::shared_ptr<Clip> Clip::fromSymbol(std::shared_ptr<const SymbolDef> symbol, bool playing, int depth) {
    auto c = std::make_shared<Clip>(std::move(symbol));
    c->impl_->depth = depth;
    c->playing_ = playing && c->totalFrames() > 1;
    c->enterFrame(1);
    return c;
}

int Clip::totalFrames() const { return symbol_ ? std::max(1, symbol_->frames) : 1; }

const std::string& Clip::symbolName() const { return symbol_ ? symbol_->name : NO_NAME; }

const std::vector<FrameLabel>& Clip::currentLabels() const { return symbol_ ? symbol_->labels : NO_LABELS; }

// Relies on the labels being sorted by frame: the last one at or before the current frame wins.
// Empty before the first label.
std::string Clip::currentLabel() const {
    std::string best;
    for (const auto& l : currentLabels())
        if (l.frame <= currentFrame_) best = l.name;
    return best;
}

// Returns 0 for an unknown label, and the first match if a name occurs twice.
int Clip::frameOfLabel(const std::string& label) const {
    for (const auto& l : currentLabels())
        if (l.name == label) return l.frame;
    return 0;
}

void Clip::play() { playing_ = totalFrames() > 1; }
void Clip::stop() { playing_ = false; }

// playing_ is set before the frame is entered, so a frame script that calls play() has the last
// word. Going to the frame already shown does not run its script again.
void Clip::gotoAndStop(int frame) {
    playing_ = false;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != currentFrame_ || !impl_->built) enterFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = totalFrames() > 1;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != currentFrame_ || !impl_->built) enterFrame(frame);
}

// An unknown label is logged and leaves both the frame and the play state as they were.
void Clip::gotoAndStop(const std::string& label) {
    int f = frameOfLabel(label);
    if (!f) {
        Log::print("Clip " + symbolName() + ": no label \"" + label + "\"");
        return;
    }
    gotoAndStop(f);
}

void Clip::gotoAndPlay(const std::string& label) {
    int f = frameOfLabel(label);
    if (!f) {
        Log::print("Clip " + symbolName() + ": no label \"" + label + "\"");
        return;
    }
    gotoAndPlay(f);
}

void Clip::nextFrame() { gotoAndStop(currentFrame_ + 1); }
void Clip::prevFrame() { gotoAndStop(currentFrame_ - 1); }

void Clip::addFrameScript(int frame, std::function<void()> fn) {
    if (fn) scripts_[frame] = std::move(fn);
    else scripts_.erase(frame);
}

// Steps one frame and wraps from the last to the first. One-frame clips return early, so their
// script is not run on each step.
void Clip::advance() {
    if (!playing_ || totalFrames() <= 1) return;
    enterFrame(currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1);
}

void Clip::notifyStage(bool added) { Container::notifyStage(added); }

namespace {

void applyDeclaration(DisplayObject& o, const ChildDecl& d) {
    o.x = d.x;
    o.y = d.y;
    o.scaleX = d.scaleX;
    o.scaleY = d.scaleY;
    o.rotation = d.rotation;
    o.alpha = d.alpha;
    o.visible = d.visible;
    // Assigned only when declared, so a clip otherwise keeps the mask its own symbol gave it in
    // the constructor.
    if (d.mask) o.maskRect = d.mask;
}

// Values are computed from the declaration, not from the object's present state, so jumps and
// repeated calls don't accumulate. With x 10 and an X key from 0 to 100 over frames 1 to 5, frame
// 3 has t 0.5 and x 60. Position and rotation keys add to the declared value; alpha and scale keys
// multiply it.
void applyMotion(DisplayObject& o, const ChildDecl& d, int frame) {
    if (d.motion.empty()) return;
    float t = d.lastFrame > d.firstFrame ? float(frame - d.firstFrame) / float(d.lastFrame - d.firstFrame) : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    for (const auto& k : d.motion) {
        float v = k.from + (k.to - k.from) * t;
        switch (k.prop) {
        case MotionKey::X: o.x = d.x + v; break;
        case MotionKey::Y: o.y = d.y + v; break;
        case MotionKey::Rotation: o.rotation = d.rotation + v; break;
        case MotionKey::Alpha: o.alpha = d.alpha * v; break;
        case MotionKey::Scale: o.scaleX = d.scaleX * v; o.scaleY = d.scaleY * v; break;
        case MotionKey::ScaleX: o.scaleX = d.scaleX * v; break;
        case MotionKey::ScaleY: o.scaleY = d.scaleY * v; break;
        }
    }
}

}  // namespace

DisplayObjectPtr Clip::createChild(const ChildDecl& d) {
    DisplayObjectPtr o;
    switch (d.kind) {
    case ChildDecl::Kind::Leaf:
        o = std::make_shared<Shape>(d.leaf);
        break;
    case ChildDecl::Kind::Text: {
        auto t = std::make_shared<TextField>();
        const TextDecl& td = d.text;
        t->setFormat(td.format);
        t->fieldWidth = td.width;
        t->fieldHeight = td.height;
        t->wordWrap = td.wrap;
        t->multiline = td.wrap || td.text.find('\n') != std::string::npos;
        t->type = td.input ? TextField::Type::Input : TextField::Type::Dynamic;
        t->maxChars = td.maxChars;
        t->displayAsPassword = td.password;
        t->setText(td.text);
        o = t;
        break;
    }
    case ChildDecl::Kind::Instance:
    case ChildDecl::Kind::Nested: {
        // The target is held weakly, so it is empty both when it was never resolved and when its
        // symbol is gone.
        std::shared_ptr<const SymbolDef> def = d.kind == ChildDecl::Kind::Nested ? d.nested : d.target.lock();
        if (!def) {
            // The flag sits on the declaration, which clips of the same symbol share, so the
            // message appears once and not for each clip or frame.
            if (!d.missingReported) {
                d.missingReported = true;
                Log::print("art: " + (symbol_ ? symbol_->file : std::string("?")) + ":" + std::to_string(d.line) +
                           ": no symbol \"" + d.symbol + "\" (an empty clip stands in)");
            }
            o = std::make_shared<Clip>();
        } else if (impl_->depth >= MAX_DEPTH) {
            if (!d.missingReported) {
                d.missingReported = true;
                Log::print("art: symbol \"" + d.symbol + "\" nests itself too deep; cut off");
            }
            o = std::make_shared<Clip>();
        } else {
            o = fromSymbol(def, !d.startStopped, impl_->depth + 1);
        }
        break;
    }
    }
    o->name = d.name;
    return o;
}

// Frame children: see docs/art-format.md "The same object across frames".
void Clip::syncChildren(int frame) {
    auto& live = impl_->live;
    std::vector<const ChildDecl*> want;
    std::set<std::string> wantKeys;
    for (const auto& d : symbol_->children)
        if (d.onFrame(frame)) {
            want.push_back(&d);
            wantKeys.insert(d.key);
        }

    // Code-added children keep their place above the nearest surviving declared child below them.
    std::map<const DisplayObject*, std::string> declaredKey;
    // Maps objects back to their keys; a child of this clip that is not found here was added by
    // code.
    for (auto& [key, l] : live)
        if (auto o = l.object.lock()) declaredKey[o.get()] = key;
    std::map<std::string, std::vector<DisplayObjectPtr>> anchored;
    std::string anchor;
    for (const auto& c : children()) {
        auto it = declaredKey.find(c.get());
        if (it != declaredKey.end()) {
            // A declared child about to leave doesn't become the anchor. With A, B and a
            // code-added U from bottom to top, losing B ties U to A. The empty anchor means the
            // very bottom.
            if (wantKeys.count(it->second)) anchor = it->second;
        } else {
            anchored[anchor].push_back(c);
        }
    }

    for (auto it = live.begin(); it != live.end();) {
        if (wantKeys.count(it->first)) { ++it; continue; }
        // Code may have moved the child to another container, where it is left alone. The record
        // goes either way, so the next time its key appears a new object is made.
        if (auto o = it->second.object.lock(); o && o->parent() == this) removeChild(o.get());
        it = live.erase(it);
    }

    // Holds strong references, which keep new children alive until they are added, as the live map
    // is weak.
    std::vector<DisplayObjectPtr> order;
    for (auto& o : anchored[""]) order.push_back(o);
    for (const ChildDecl* d : want) {
        DisplayObjectPtr o;
        auto it = live.find(d->key);
        if (it != live.end()) {
            o = it->second.object.lock();
            if (!o || o->parent() != this) continue;  // removed by code: stays removed for this declaration
            // Declared properties are reset only when another declaration takes over the object.
            // Between such changes, values set by code survive, except those a motion key writes
            // on every frame.
            if (it->second.decl != d) {
                applyDeclaration(*o, *d);
                it->second.decl = d;
            }
        } else {
            o = createChild(*d);
            applyDeclaration(*o, *d);
            live[d->key] = {o, d};
        }
        applyMotion(*o, *d, frame);
        order.push_back(o);
        auto an = anchored.find(d->key);
        if (an != anchored.end())
            for (auto& c : an->second) order.push_back(c);
    }

    // Going upward, each step settles slot i and leaves the slots below it as they are. Children
    // already in place are not touched.
    for (int i = 0; i < int(order.size()); ++i) {
        const auto& o = order[i];
        if (o->parent() == this) {
            if (getChildIndex(o.get()) != i) setChildIndex(o.get(), i);
        } else {
            addChildAt(o, std::min(i, numChildren()));  // a REMOVED listener may have taken others off
        }
    }
}

void Clip::enterFrame(int frame) {
    currentFrame_ = frame;
    // Set before the script runs, so a script that goes to its own frame returns at once instead
    // of entering it again.
    impl_->built = true;
    if (symbol_) syncChildren(frame);
    auto it = scripts_.find(frame);
    if (it == scripts_.end()) return;
    // The script may change the timeline, its own scripts or release this clip.
    auto keep = weak_from_this().lock();
    // A copy, because the script may replace or erase its own map entry while it runs.
    auto fn = it->second;
    fn();
}

}  // namespace rt
