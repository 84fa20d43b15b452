/*
 * Loads the question bank on the first start and opens the game scene once it has usable words.
 * onStart begins the read, which ends in loaded or failed, and loaded itself turns to failed when
 * parsing yields nothing. The load flags and the word list live in GameSingleton, so a cover made
 * later sees the earlier outcome.
 */
#include "games/bopkin/scenes/SceneCover.h"

#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/scenes/SceneGame.h"
#include "gamebase/GameController.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace bopkin {

using namespace gamebase;

void SceneCover::created() {
    SceneCoverBase::created();
    // A cover made after a failed load must come up with its button already dead.
    if (GameSingleton::I()->loadFailed) disableStart();
}

void SceneCover::disableStart() {
    if (!start_btn) return;
    start_btn->setEnabled(false);
}

void SceneCover::onStart() {
    auto gs = GameSingleton::I();
    if (gs->loadFailed) return;
    if (gs->hasLoadQuestion) {
        // A second tap while the bank is still on its way waits for it.
        if (!gs->wordList.empty()) GameController::I()->showScene<SceneGame>();
        return;
    }
    // Set before the read begins, so a further tap takes the branch above and starts no second
    // read.
    gs->hasLoadQuestion = true;
    if (!rt::Runtime::exists()) {
        failed("no runtime");
        return;
    }
    GameController::I()->showLoading();
    std::weak_ptr<UIGameBase> self = weak_from_this();
    // The callbacks hold the scene weakly: a result that arrives after the scene is freed or
    // destroyed is dropped.
    auto alive = [self]() -> std::shared_ptr<SceneCover> {
        auto s = std::static_pointer_cast<SceneCover>(self.lock());
        return s && !s->destored() ? s : nullptr;
    };
    read_ = rt::Runtime::current().files().read(
        rt::FileStore::Dir::App, AppVO::QUE_PATH + BANK_FILE,
        [alive](const std::string& bytes) {
            if (auto s = alive()) s->loaded(bytes);
        },
        [alive](const std::string& why) {
            if (auto s = alive()) s->failed(why);
        });
}

void SceneCover::loaded(const std::string& text) {
    read_.reset();
    auto size = static_cast<double>(text.size());
    GameController::I()->showLoading(size, size);
    GameController::I()->hideLoading();
    auto words = GameSingleton::parseWords(text);
    // Checked before the list is stored, so wordList is not replaced by an empty one.
    if (words.empty()) {
        failed("the question bank holds no four-character idiom");
        return;
    }
    GameSingleton::I()->wordList = std::move(words);
    GameController::I()->showScene<SceneGame>();
}

void SceneCover::failed(const std::string& why) {
    read_.reset();
    rt::Log::print("bopkin: question bank " + AppVO::QUE_PATH + BANK_FILE + ": " + why);
    GameController::I()->hideLoading();
    GameSingleton::I()->loadFailed = true;
    disableStart();
    AppVO::showTips(LOAD_FAILED_TIP);
}

void SceneCover::destory() {
    if (destored_) return;
    read_.reset();
    SceneCoverBase::destory();
}

}  // namespace bopkin
