#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Container.h"

namespace rt {

struct SymbolDef;  // ArtTypes.h
struct ChildDecl;

struct FrameLabel {
    std::string name;
    int frame;  // 1-based
};

// A container with a 1-based timeline. Entering a frame creates the children that frame declares and
// removes those it does not; a child declared with the same name and symbol on the frame being left
// stays the same object. A playing clip on the stage advances one frame per frame tick and loops.
// A clip built from code (no symbol) has one frame and keeps whatever children code adds.
class Clip : public Container {
public:
    Clip();
    explicit Clip(std::shared_ptr<const SymbolDef> symbol);  // use ArtLibrary::create
    ~Clip() override;
    std::string className() const override { return "Clip"; }

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const;
    std::string currentLabel() const;  // label of the current frame or the nearest one before, "" if none
    const std::vector<FrameLabel>& currentLabels() const;
    int frameOfLabel(const std::string& label) const;  // 0 when unknown
    bool isPlaying() const { return playing_; }
    const std::string& symbolName() const;
    const std::shared_ptr<const SymbolDef>& symbol() const { return symbol_; }  // null when built from code

    void play();
    void stop();
    void gotoAndStop(int frame);  // clamped to 1..totalFrames
    void gotoAndStop(const std::string& label);  // unknown label: logged, nothing changes
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();

    // Called after entering the frame (by goto or by playing). One script per frame.
    void addFrameScript(int frame, std::function<void()> fn);

    // Internal: one timeline step, called by the runtime's frame tick.
    void advance();
    void notifyStage(bool added) override;

    // A clip of a library symbol on frame 1, its children built (what ArtLibrary::create gives).
    static std::shared_ptr<Clip> fromSymbol(std::shared_ptr<const SymbolDef> symbol, bool playing = false, int depth = 0);

private:
    void enterFrame(int frame);
    void syncChildren(int frame);
    std::shared_ptr<DisplayObject> createChild(const ChildDecl& d);
    std::shared_ptr<const SymbolDef> symbol_;
    int currentFrame_ = 1;
    bool playing_ = false;
    std::map<int, std::function<void()>> scripts_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace rt
