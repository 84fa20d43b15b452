/*
 * Holds the player's and parents' settings in memory and mirrors them to one JSON file. Getters
 * and setters first pass through ensureLoaded, which reads the file once a runtime exists; until
 * then getters answer from memory. A setter skips an unchanged value, otherwise updates the field,
 * then saves the whole record, and for switches and the daily limit tells the listeners last, so
 * they read the new value. A failed write does not undo the change in memory.
 */
#include "core/UserSettings.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "runtime/FileStore.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace core {

UserSettings::UserSettings() { ensureLoaded(); }

void UserSettings::ensureLoaded() const {
    // Without a runtime loaded_ stays false, so the next access tries again. The first real load
    // starts from the defaults and replaces anything set before it.
    if (loaded_ || !rt::Runtime::exists()) return;
    const_cast<UserSettings*>(this)->load();
}

void UserSettings::load() {
    // Defaults come first because load can run again: a member absent from the file must not keep
    // its previous value.
    music_ = effects_ = leaderboard_ = houseAds_ = promotion_ = true;
    dailyLimit_ = 0;
    playDay_ = PlayDay{};
    fullScreen_.reset();
    if (!rt::Runtime::exists()) return;
    // Set before the file is looked at, so a missing or unreadable one is not tried again on each
    // access.
    loaded_ = true;
    auto& files = rt::Runtime::current().files();
    if (!files.exists(rt::FileStore::Dir::Storage, FILE_NAME)) return;
    bool ok = false;
    const std::string text = files.readNow(rt::FileStore::Dir::Storage, FILE_NAME, &ok, 64 * 1024);
    // A failed read gives a null value and malformed text a discarded one, since exceptions are
    // off; neither is an object, so the check below catches both.
    nlohmann::json j = ok ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        rt::Log::print("settings: " + FILE_NAME + " is unreadable; using the defaults");
        return;
    }
    // Each member on its own: one of the wrong type falls back alone.
    if (auto it = j.find("music"); it != j.end() && it->is_boolean()) music_ = it->get<bool>();
    if (auto it = j.find("effects"); it != j.end() && it->is_boolean()) effects_ = it->get<bool>();
    for (auto [key, k] : {std::pair{"leaderboard", Kind::Leaderboard}, std::pair{"houseAds", Kind::HouseAds},
                          std::pair{"promotion", Kind::Promotion}})
        if (auto it = j.find(key); it != j.end() && it->is_boolean()) slot(k) = it->get<bool>();
    if (auto it = j.find("dailyLimit"); it != j.end() && it->is_number_integer()) {
        // Compared at full width before it is stored as an int; a value not in LIMITS, such as 20,
        // leaves the limit at 0.
        const auto v = it->get<long long>();
        for (int m : LIMITS)
            if (v == m) dailyLimit_ = m;
    }
    if (auto it = j.find("playDay"); it != j.end() && it->is_object()) {
        auto day = it->find("day");
        auto ms = it->find("playedMs");
        auto extra = it->find("extraMinutes");
        // The day is kept whole or not at all: a damaged one must not hand back time.
        if (day != it->end() && day->is_string() && day->get<std::string>().size() == 10 && ms != it->end() &&
            ms->is_number_integer() && ms->get<long long>() >= 0 && extra != it->end() &&
            extra->is_number_integer() && extra->get<long long>() >= 0 && extra->get<long long>() <= 24 * 60) {
            // The checks above hold extraMinutes to 0 to 1440, so narrowing it to int loses
            // nothing. Of the day only the length is checked.
            playDay_.day = day->get<std::string>();
            playDay_.playedMs = ms->get<long long>();
            playDay_.extraMinutes = static_cast<int>(extra->get<long long>());
        }
    }
    if (auto it = j.find("window"); it != j.end() && it->is_string()) {
        const auto w = it->get<std::string>();
        // Any other text leaves the mode empty, the same as no choice made yet.
        if (w == "fullscreen") fullScreen_ = true;
        else if (w == "windowed") fullScreen_ = false;
    }
}

bool& UserSettings::slot(Kind k) {
    switch (k) {
    case Kind::Music: return music_;
    case Kind::Effects: return effects_;
    case Kind::Leaderboard: return leaderboard_;
    case Kind::HouseAds: return houseAds_;
    // Leaves the switch for the final return, so a new Kind without its own case would share
    // promotion_.
    case Kind::Promotion: break;
    }
    return promotion_;
}

bool UserSettings::on(Kind k) const {
    ensureLoaded();
    return const_cast<UserSettings*>(this)->slot(k);
}

void UserSettings::set(Kind k, bool v) {
    ensureLoaded();
    bool& s = slot(k);
    // Setting the same value again neither writes the file nor calls listeners.
    if (s == v) return;
    s = v;
    save();
    changed();
}

int UserSettings::dailyLimit() const {
    ensureLoaded();
    return dailyLimit_;
}

void UserSettings::setDailyLimit(int minutes) {
    ensureLoaded();
    bool known = false;
    for (int m : LIMITS) known = known || m == minutes;
    // A number outside LIMITS is ignored without notice: asking for 20 keeps the current limit.
    if (!known || minutes == dailyLimit_) return;
    dailyLimit_ = minutes;
    save();
    changed();
}

UserSettings::PlayDay UserSettings::playDay() const {
    ensureLoaded();
    return playDay_;
}

void UserSettings::setPlayDay(const PlayDay& d) {
    ensureLoaded();
    if (d == playDay_) return;
    playDay_ = d;
    save();
}

std::optional<bool> UserSettings::fullScreen() const {
    ensureLoaded();
    return fullScreen_;
}

void UserSettings::setFullScreen(bool v) {
    ensureLoaded();
    // An empty optional equals neither true nor false, so the first choice is stored even when it
    // is windowed.
    if (fullScreen_ == v) return;
    fullScreen_ = v;
    save();
}

bool UserSettings::save() const {
    if (!rt::Runtime::exists()) return false;
    // The record is built afresh from the fields, so members of the file that this class does not
    // know are dropped at the next save.
    nlohmann::json j = {{"music", music_},           {"effects", effects_},   {"leaderboard", leaderboard_},
                        {"houseAds", houseAds_},     {"promotion", promotion_}, {"dailyLimit", dailyLimit_}};
    // The day and the window mode are written only once they have a value, so a later load still
    // sees "none".
    if (!playDay_.day.empty())
        j["playDay"] = {{"day", playDay_.day}, {"playedMs", playDay_.playedMs}, {"extraMinutes", playDay_.extraMinutes}};
    if (fullScreen_) j["window"] = *fullScreen_ ? "fullscreen" : "windowed";
    std::string error;
    if (rt::Runtime::current().files().write(rt::FileStore::Dir::Storage, FILE_NAME, j.dump(2) + "\n", &error)) return true;
    rt::Log::print("settings: cannot write " + FILE_NAME + " (" + error + ")");
    return false;
}

// The owner pointer serves only as a map key and is not dereferenced; listening again with it
// replaces the earlier function.
void UserSettings::listen(const void* owner, std::function<void()> fn) { listeners_[owner] = std::move(fn); }

void UserSettings::unlisten(const void* owner) { listeners_.erase(owner); }

void UserSettings::changed() {
    // A listener may remove itself or another: owners gone meanwhile are skipped.
    std::vector<const void*> owners;
    // Walking a copied list of keys keeps the loop valid while listeners change the map. An owner
    // added during the round waits for the next change.
    for (auto& [o, fn] : listeners_) owners.push_back(o);
    for (auto* o : owners) {
        auto it = listeners_.find(o);
        // Calling an empty std::function would throw, so such an entry is skipped.
        if (it == listeners_.end() || !it->second) continue;
        auto fn = it->second;  // the call may replace or remove the entry
        fn();
    }
}

}  // namespace core
