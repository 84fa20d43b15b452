#pragma once
#include <memory>
#include <string>

#include "gamebase/utils/LaunchSingleton.h"
#include "gamebase/vo/RoundState.h"

namespace oraku {

class Poker;
class EffectStar;

// The game's per-launch state: hub event names, the play's score and outcome, the rules' numbers,
// and the card and star pools.
class GameSingleton : public gamebase::LaunchSingleton<GameSingleton>, public gamebase::RoundState {
public:
    static constexpr const char* NAME = "oraku_";
    // Sent by a face-down card that is tapped; data: PokerVO.
    static constexpr const char* SELECT_POKER = "oraku_选中卡牌";
    // Sent by the second card of a pair once it is face up; data: PokerVO.
    static constexpr const char* CHECK_POKER = "oraku_检测卡牌";
    static constexpr const char* POKER_SKIN = "oraku.poker";

    int totalType = 10;
    int totalTime = 120;
    int score = 20;
    int addTimeCount = 20;

    // A card of kind id (1 to totalType) from the pool keyed by kind, or a new one on skin
    // oraku.poker<id>. Out-of-range kinds are logged and clamped: every card needs a face.
    static std::shared_ptr<Poker> getPoker(int id);
    // A star burst of this game from the pool. The framework's own star shares the pool's class
    // name, so what the pool hands out is checked before it is used.
    static std::shared_ptr<EffectStar> getStar();
};

}  // namespace oraku
