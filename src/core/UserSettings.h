#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/Single.h"

namespace core {

// The player's own switches, kept in a small file of ours in app storage (not in the save record):
// music on or off, effects on or off (title voices are effects), and the last window mode; and the
// parents' switches: the leaderboard, house ads, the promotion, the daily play limit and the play
// time counted on the day it was last counted. Read
// synchronously on first use, because the very first sound at start must already honour it. Every
// player multiplies its volumes by `factor(kind)`, on top of the activation state, so an activation
// that sets a volume back to 1 never turns a switched-off kind on again.
class UserSettings : public Single<UserSettings> {
public:
    static inline const std::string FILE_NAME = "settings.json";
    enum class Kind { Music, Effects, Leaderboard, HouseAds, Promotion };
    // Play time of one recorded day ("YYYY-MM-DD" local), and the minutes a grown-up added to it.
    struct PlayDay {
        std::string day;
        long long playedMs = 0;
        int extraMinutes = 0;
        bool operator==(const PlayDay&) const = default;
    };
    static constexpr int LIMITS[] = {0, 15, 30, 45, 60};  // minutes a day; 0 is no limit

    UserSettings();
    // Reads the file again (defaults when it is missing, and when it is unreadable: logged).
    void load();

    bool on(Kind k) const;
    float factor(Kind k) const { return on(k) ? 1.0f : 0.0f; }
    bool music() const { return on(Kind::Music); }
    bool effects() const { return on(Kind::Effects); }
    // Each writes the file and tells the listeners.
    void set(Kind k, bool on);
    void setMusic(bool v) { set(Kind::Music, v); }
    void setEffects(bool v) { set(Kind::Effects, v); }

    bool leaderboard() const { return on(Kind::Leaderboard); }
    bool houseAds() const { return on(Kind::HouseAds); }
    bool promotion() const { return on(Kind::Promotion); }

    // Minutes of play a day, one of LIMITS (0: no limit).
    int dailyLimit() const;
    void setDailyLimit(int minutes);
    PlayDay playDay() const;
    void setPlayDay(const PlayDay& d);  // writes the file, tells nobody

    // The window mode chosen last (F11 or the command line); none before the first choice.
    std::optional<bool> fullScreen() const;
    void setFullScreen(bool v);

    // Told after a switch changed. One listener per owner; owners remove theirs before they go.
    void listen(const void* owner, std::function<void()> fn);
    void unlisten(const void* owner);

private:
    void ensureLoaded() const;
    bool save() const;
    void changed();
    mutable bool loaded_ = false;
    bool& slot(Kind k);
    bool music_ = true;
    bool effects_ = true;
    bool leaderboard_ = true;
    bool houseAds_ = true;
    bool promotion_ = true;
    int dailyLimit_ = 0;
    PlayDay playDay_;
    std::optional<bool> fullScreen_;
    std::map<const void*, std::function<void()>> listeners_;
};

}  // namespace core
