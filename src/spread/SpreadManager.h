#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Single.h"
#include "core/TextFile.h"
#include "runtime/EventDispatcher.h"
#include "spread/vo/SpreadVO.h"

namespace rt { class Stage; }

namespace spread {

class Black;
class BoxSpread;

// Cross-promotion facade: one full-stage promotion picture with a link and a close button, drawn
// on top of the display root in device pixels, counted per day (by day of the month) in its own
// save file "sprxx.sav". The shell initialises it at start-up and shows it from the "more" button;
// what happens is reported as SpreadEvents on this object.
class SpreadManager : public core::Single<SpreadManager>, public rt::EventDispatcher {
public:
    static constexpr const char* SAVE_FILE = "sprxx.sav";
    ~SpreadManager() override;

    void init(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Stage>& gpuStage,
              const std::string& dataStr, int showCountPerDay = -1);
    void show(int id = 0, bool must = false);
    void hide();
    bool allowShow() const;
    bool ok() const { return hasInit_ && hasLoad; }
    bool hasInit() const { return hasInit_; }

    std::string dataStr;
    int stageWidth = 0, stageHeight = 0;
    bool hasLoad = false;
    bool hasGetStageSize = false;
    bool isShow = false;
    int showCount = 0;
    int totolCount = -1;
    int date = -1;
    std::map<int, SpreadVO> gameDict;
    // Today's day of the month (1 to 31); the local calendar unless a test sets it.
    std::function<int()> today;

    std::shared_ptr<BoxSpread> box() const { return box_; }
    std::shared_ptr<Black> black() const { return black_; }

private:
    bool hasInit_ = false;
    bool started_ = false;
    std::weak_ptr<rt::Stage> stage_, gpuStage_;
    core::TextFile sl_{SAVE_FILE};
    // The module's pool: one box and one black layer, made on first use and reused.
    std::shared_ptr<BoxSpread> box_;
    std::shared_ptr<Black> black_;
    void parse(const std::string& text);
    void loaded(const std::string& text);
    void save();
};

}  // namespace spread
