/*
 * Turns a timer into numbered waves of craft. The first start() sends a wave at once, and
 * createEnermy() sets the timer for the next wave before it sends its own, so the chain keeps
 * itself going. stop() only holds that timer and a later start() resumes it, while after destory()
 * nothing is sent again.
 */
#include "games/skyvek/parts/EnermyCreator.h"

#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/parts/Plane.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/utils/MyMaths.h"

namespace skyvek {

using gamebase::Heartbeat;
using gamebase::MyMaths;

EnermyCreator::EnermyCreator(const gamebase::Bounds& b) : bounds(b) {}

EnermyCreator::~EnermyCreator() {
    *alive_ = false;
    destory();
}

void EnermyCreator::start() {
    if (running_ || destoryed_) return;
    running_ = true;
    if (heartbeat_) heartbeat_->pause = false;
    else createEnermy();
}

void EnermyCreator::stop() {
    if (!running_) return;
    running_ = false;
    if (heartbeat_) heartbeat_->pause = true;
}

void EnermyCreator::destory() {
    destoryed_ = true;
    running_ = false;
    heartbeat_.reset();
    retired_.reset();
}

void EnermyCreator::waveOf(int n, bool bossOnScreen, int& type, std::vector<int>& ids) {
    ids.clear();
    // If a boss is still on screen its turn passes as an empty wave: with one alive at wave 14,
    // the next chance is wave 21.
    if (n % BOSS_EVERY == 0) {
        type = bossOnScreen ? -1 : 0;
    } else if (n == 1 || n == 2) {
        type = 1;
        ids = {1};
    } else if (n == 3 || n == 4) {
        type = 2;
        ids = {1, 2};
    } else if (n == 5 || n == 6) {
        type = 3;
        ids = {1, 2, 3};
    } else {
        int r = static_cast<int>(MyMaths::getRandom(1, 100, true));
        type = r <= 50 ? 1 : r <= 80 ? 2 : 3;
    }
}

void EnermyCreator::createEnermy() {
    if (destoryed_) return;
    // The timer may be the caller: it is retired, and let go at the next replacement.
    if (heartbeat_) {
        heartbeat_->destory();
        retired_ = std::move(heartbeat_);
    }
    std::weak_ptr<bool> alive = alive_;
    heartbeat_ = std::make_unique<Heartbeat>(MyMaths::getRandom(WAVE_MIN_S, WAVE_MAX_S, true), [this, alive] {
        if (auto a = alive.lock(); a && *a) createEnermy();
    });
    heartbeat_->pause = !running_;
    list_.clear();
    int type = -1;
    std::vector<int> ids;
    waveOf(count, Plane::hasBoss(), type, ids);
    if (type >= 0) {
        for (auto& vo : EnermyShowVO::getEnermyShowList(bounds, type, ids)) {
            // Craft on screen and craft already picked share the limit: with 3 flying, a wave of 3
            // is cut to 2.
            if (Plane::list().size() + list_.size() >= static_cast<size_t>(MAX_CRAFT)) break;
            list_.push_back(vo);
        }
    }
    // A listener may destroy this object during the send, so the flag is held here and count is
    // touched only while it is still true.
    auto keep = alive_;
    gamebase::GameEventDispatcher::send(GameSingleton::CREATE_ENERMY, list_);
    if (*keep) ++count;
}

}  // namespace skyvek
