/*
 * Declares a timed round in which moles offer characters for the blanks of an idiom. The scene
 * overrides the base class's creation, listener, pause and teardown hooks, holds the clock, the
 * word box and the moles through shared pointers, and keeps questions, hits and scoring as private
 * steps.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "games/bopkin/parts/Susliks.h"
#include "games/bopkin/parts/WordBox.h"
#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/SceneGameBase.h"

namespace bopkin {

// The field: moles rise carrying characters, the player hits those that fill the idiom's blanks.
class SceneGame : public gamebase::SceneGameBase {
public:
    static constexpr const char* S_BG = "bopkin.s_bg";
    static constexpr const char* S_NEXT_WORD = "bopkin.s_next_word";
    static constexpr const char* S_RIGHT = "bopkin.s_right";
    static constexpr const char* S_WRONG = "bopkin.s_wrong";
    static constexpr double NEXT_DELAY_MS = 2000;
    static constexpr double END_DELAY_MS = 2000;

    SceneGame();
    void destory() override;

protected:
    void created() override;
    void addListeners() override;
    void removeListeners() override;
    void pauseMovers() override;
    void resumeMovers() override;

private:
    friend class SceneGameProbe;  // what the tests read
    void start();
    void nextQuestion();
    // Takes the mole by reference, so the caller must keep it alive for the whole call, as a
    // SuslikVO does through its shared pointer.
    void giveWord(Susliks& mole);
    void hit(Susliks& mole);
    void addScore(int v, rt::Point at);

    std::shared_ptr<gamebase::Clock> clock_;
    std::shared_ptr<WordBox> wordBox_;
    std::vector<std::shared_ptr<Susliks>> susliks_;
    std::vector<std::string> spareWords_;
};

}  // namespace bopkin
