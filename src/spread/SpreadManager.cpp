/*
 * Decides whether the promotion box may go up, puts it on the stage, and counts the showings. init
 * parses the promotion list and then loads the stored counters; ok() needs both steps, and until
 * it is true show and hide do nothing. show stacks the black layer and the box and turns off mouse
 * children on the second stage, which hide turns on again. BoxSpread calls back into hide when its
 * picture fails or is closed.
 */
#include "spread/SpreadManager.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Chance.h"
#include "core/UserSettings.h"
#include "runtime/Stage.h"
#include "spread/display/Black.h"
#include "spread/display/BoxSpread.h"
#include "spread/event/SpreadEvent.h"

namespace spread {

namespace {

int localDayOfMonth() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_mday;
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

SpreadManager::~SpreadManager() {
    if (box_) box_->destory();
    if (black_) black_->removeFromParent();
}

void SpreadManager::init(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Stage>& gpuStage,
                         const std::string& data, int showCountPerDay) {
    // Only the first call counts, even when its list was refused.
    if (started_) return;
    started_ = true;
    totolCount = showCountPerDay;
    stage_ = stage;
    gpuStage_ = gpuStage;
    if (stage) {
        stageWidth = stage->stageWidth();
        stageHeight = stage->stageHeight();
    }
    dataStr = data;
    // The list is parsed before the load starts, so hasInit_ is settled by the time either
    // callback dispatches INIT_COMPLETE.
    parse(data);
    sl_.load([this](const std::string& text) { loaded(text); },
             [this] {
                 hasLoad = true;  // no file yet: counters as they are
                 SpreadEvent e(SpreadEvent::INIT_COMPLETE);
                 dispatchEvent(e);
             });
}

void SpreadManager::parse(const std::string& text) {
    hasInit_ = true;
    std::map<int, SpreadVO> dict;
    // Trimming keeps a final newline from producing an empty last line; an empty line in the
    // middle still goes to SpreadVO::parse.
    const std::string all = trim(text);
    std::size_t from = 0;
    for (;;) {
        auto at = all.find('\n', from);
        SpreadVO vo;
        if (!SpreadVO::parse(all.substr(from, at == std::string::npos ? std::string::npos : at - from), vo)) {
            hasInit_ = false;  // the whole text is refused: the module stays inactive
            return;
        }
        // For a repeated id the later line wins. The entries gather in a local map, so a refused
        // text leaves gameDict untouched.
        dict[vo.id] = vo;
        if (at == std::string::npos) break;
        from = at + 1;
    }
    gameDict = std::move(dict);
}

void SpreadManager::loaded(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded() && j.is_object()) {
        if (j.contains("showCount") && j["showCount"].is_number_integer()) showCount = j["showCount"].get<int>();
        if (j.contains("date") && j["date"].is_number_integer()) {
            const int stored = j["date"].get<int>();
            if (stored != (today ? today() : localDayOfMonth())) showCount = 0;
            // The stored day is kept, not today's, so the next save still notices the change of
            // day.
            date = stored;
        }
        hasLoad = true;
    }
    SpreadEvent e(SpreadEvent::INIT_COMPLETE);
    dispatchEvent(e);
}

bool SpreadManager::allowShow() const {
    if (!ok()) return false;
    // A negative total means no limit; a total of 3 allows a show at counts 0, 1 and 2.
    return totolCount < 0 || showCount < totolCount;
}

void SpreadManager::save() {
    const int day = today ? today() : localDayOfMonth();
    // The first save on another day starts the count at 1: with 4 stored for day 14, a save on day
    // 15 writes 1 and 15.
    if (day != date) {
        showCount = 1;
        date = day;
    }
    sl_.save(nlohmann::json{{"showCount", showCount}, {"date", date}}.dump());  // a failed write is ignored
}

void SpreadManager::show(int id, bool must) {
    // Switched off by a parent: nothing is shown, whatever the operator's list says.
    if (!ok() || isShow || !core::UserSettings::I().promotion()) return;
    auto stage = stage_.lock();
    if (!stage) return;
    // A forced show skips the daily limit and does not raise the counter here.
    if (!must) {
        if (!allowShow()) return;
        ++showCount;
    }
    if (gameDict.empty()) return;
    if (!hasGetStageSize) {
        hasGetStageSize = true;
        stageWidth = stage->stageWidth();
        stageHeight = stage->stageHeight();
    }
    // This must be set before setData below: a picture that fails at once ends in hide, which
    // returns early while isShow is false.
    isShow = true;
    save();
    if (!black_ || black_->width() != static_cast<float>(stageWidth) || black_->height() != static_cast<float>(stageHeight))
        black_ = std::make_shared<Black>(stageWidth, stageHeight);
    // The black layer is added before the box, so the box lies above it and can still be tapped.
    stage->addChild(black_);
    if (auto gpu = gpuStage_.lock()) gpu->mouseChildren = false;
    if (!box_) box_ = std::make_shared<BoxSpread>(stageWidth, stageHeight);
    box_->setPosition(0, 0);
    stage->addChild(box_->skin);
    auto it = gameDict.find(id);
    // An unknown id falls back to a random entry. The pick is an index into the keys, since ids
    // may have gaps: with ids 3, 7 and 9 it runs from 0 to 2.
    if (it == gameDict.end()) {
        std::vector<int> keys;
        for (auto& [k, v] : gameDict) keys.push_back(k);
        const int pick = static_cast<int>(core::Chance::getRandom(0, static_cast<double>(keys.size()) - 1, true));
        it = gameDict.find(keys[static_cast<std::size_t>(std::clamp(pick, 0, static_cast<int>(keys.size()) - 1))]);
    }
    box_->setData(it->second);
}

void SpreadManager::hide() {
    if (!ok() || !isShow) return;
    isShow = false;
    if (black_) black_->removeFromParent();
    // The box object stays in box_ for the next show; only its skin leaves the stage.
    if (box_) box_->dispose();
    if (auto gpu = gpuStage_.lock()) gpu->mouseChildren = true;
}

}  // namespace spread
