#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gamebase/display/ui/ClockBase.h"
#include "gamebase/display/ui/UISceneBase.h"
#include "gamebase/display/ui/UIScore.h"
#include "gamebase/vo/RoundState.h"

namespace gamebase {

// The round every game scene plays: score with its floor, the clock, time over, pause and
// resume, and the states playing / paused / over. A game's SceneGame derives from it and keeps
// only its own rules (docs/gamebase.md, "The round").
//
//   created        the record to a fresh play (score 0, win and pause false); the game builds its
//                  table and calls beginRound(bg, start): taps closed, the countdown, the music
//   startPlay      taps open, playing, the clock runs (held while paused)
//   stopPlay       taps closed, not playing, the clock stopped (between levels, a pending move)
//   endRound       over: stopPlay, `win`, roundEnded(), then the next scene after a delay
//   time over      TIME_OVER from the clock, or the host's TIME_UP on the display root, ends the
//                  round by the game's TimeOver rule, once
//   pause/resume   PAUSE_GAME / RESUME_GAME: the clock held and `pause` set; the game's movers
//                  through pauseMovers() / resumeMovers(), each once per pause
class SceneGameBase : public UISceneBase {
public:
    // What running out of time means for a game: its outcome, the wait before the next scene
    // and that scene.
    struct TimeOver {
        bool win = false;
        double delayMs = 2000;
        UIClass scene;
    };
    using StateSource = std::shared_ptr<RoundState> (*)();

    void destory() override;

    // A level is in play: taps count and the clock runs unless paused.
    bool playing() const { return playing_; }
    // The round has ended (time over, won or lost); set once, never cleared.
    bool isOver() const { return isOver_; }
    using UISceneBase::paused;

protected:
    // A game without a clock passes no TimeOver rule.
    SceneGameBase(const std::string& skin, StateSource source, std::optional<TimeOver> timeOver);

    void created() override;
    void addListeners() override;
    void removeListeners() override;
    void pauseGame() final;
    void resumeGame() final;

    // Taps closed, the ready-start countdown with `afterCountdown` at its end, the music.
    void beginRound(const std::string& bgSound, std::function<void()> afterCountdown);
    // The clock the round starts, stops and holds; a game keeps its own typed handle too.
    void setClock(std::shared_ptr<ClockBase> clock) { clock_ = std::move(clock); }
    // The digits that show `gameScore`, counting to each new value; released with the scene.
    void setScoreDisplay(std::unique_ptr<UIScore> digits, int minDigits = 0, double countSeconds = 1);
    UIScore* scoreDisplay() const { return score_.get(); }
    // v added to `gameScore`, which never goes below 0; the display counts to it. The new score.
    int addScore(int v);

    void startPlay();
    void stopPlay();
    // Ends the round once more or for the first time: isOver, stopPlay, `win`, roundEnded().
    void endRound(bool win);
    // The same, then `next` after delayMs (replacing any pending `delay`).
    void endRound(bool win, double delayMs, const UIClass& next);

    // The game's own movers (pieces, spawners, timers) held and let go. Empty by default.
    virtual void pauseMovers() {}
    virtual void resumeMovers() {}
    // The round has just ended: the game stops what must do nothing more (spawners, drags).
    virtual void roundEnded() {}

    // The launch's record, none once the launch is torn down.
    std::shared_ptr<RoundState> state() const { return state_.lock(); }

private:
    StateSource source_;
    std::optional<TimeOver> timeOver_;
    std::weak_ptr<RoundState> state_;
    std::shared_ptr<ClockBase> clock_;
    std::unique_ptr<UIScore> score_;
    int scoreDigits_ = 0;
    double countSeconds_ = 1;
    std::string bgSound_;
    bool playing_ = false;
    bool isOver_ = false;
    bool held_ = false;  // the movers are held by a pause
};

}  // namespace gamebase
