/*
 * Keeps the player's switches in memory and mirrors them in a small JSON file. Getters and setters
 * first go through ensureLoaded(), which reads the file once a runtime exists; until then the
 * defaults hold. A setter that changes something writes the whole file, and a music or effects
 * change then also calls the listeners.
 */
#include "core/UserSettings.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "runtime/FileStore.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace core {

UserSettings::UserSettings() { ensureLoaded(); }

// Const because getters call it; the cast lets the first read fill in the members. Without a
// runtime nothing is marked as loaded, so the next access tries again.
void UserSettings::ensureLoaded() const {
    if (loaded_ || !rt::Runtime::exists()) return;
    const_cast<UserSettings*>(this)->load();
}

void UserSettings::load() {
    // Defaults come first, so every early return below leaves a complete state. Listeners are not
    // told about a reload.
    music_ = effects_ = true;
    fullScreen_.reset();
    if (!rt::Runtime::exists()) return;
    // Set before the file is looked at: a missing or broken file is not read again on each access.
    loaded_ = true;
    auto& files = rt::Runtime::current().files();
    if (!files.exists(rt::FileStore::Dir::Storage, FILE_NAME)) return;
    bool ok = false;
    const std::string text = files.readNow(rt::FileStore::Dir::Storage, FILE_NAME, &ok, 64 * 1024);
    // The false turns exceptions off: bad JSON gives a discarded value, which is_object() rejects
    // together with a failed read.
    nlohmann::json j = ok ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        rt::Log::print("settings: " + FILE_NAME + " is unreadable; using the defaults");
        return;
    }
    // Each member on its own: one of the wrong type falls back alone.
    if (auto it = j.find("music"); it != j.end() && it->is_boolean()) music_ = it->get<bool>();
    if (auto it = j.find("effects"); it != j.end() && it->is_boolean()) effects_ = it->get<bool>();
    if (auto it = j.find("window"); it != j.end() && it->is_string()) {
        const auto w = it->get<std::string>();
        // Any other word leaves the mode unset, as if no choice had been made.
        if (w == "fullscreen") fullScreen_ = true;
        else if (w == "windowed") fullScreen_ = false;
    }
}

bool UserSettings::on(Kind k) const {
    ensureLoaded();
    return k == Kind::Music ? music_ : effects_;
}

void UserSettings::set(Kind k, bool v) {
    ensureLoaded();
    bool& slot = k == Kind::Music ? music_ : effects_;
    // An unchanged value causes neither a write nor a call to the listeners.
    if (slot == v) return;
    slot = v;
    save();
    changed();
}

std::optional<bool> UserSettings::fullScreen() const {
    ensureLoaded();
    return fullScreen_;
}

void UserSettings::setFullScreen(bool v) {
    ensureLoaded();
    // An empty optional equals neither true nor false, so a first choice of windowed is stored
    // too.
    if (fullScreen_ == v) return;
    fullScreen_ = v;
    save();
}

bool UserSettings::save() const {
    if (!rt::Runtime::exists()) return false;
    nlohmann::json j = {{"music", music_}, {"effects", effects_}};
    // Left out until a mode was chosen, so that "no choice yet" survives a restart.
    if (fullScreen_) j["window"] = *fullScreen_ ? "fullscreen" : "windowed";
    std::string error;
    if (rt::Runtime::current().files().write(rt::FileStore::Dir::Storage, FILE_NAME, j.dump(2) + "\n", &error)) return true;
    rt::Log::print("settings: cannot write " + FILE_NAME + " (" + error + ")");
    return false;
}

void UserSettings::listen(const void* owner, std::function<void()> fn) { listeners_[owner] = std::move(fn); }

void UserSettings::unlisten(const void* owner) { listeners_.erase(owner); }

void UserSettings::changed() {
    // A listener may remove itself or another: owners gone meanwhile are skipped.
    std::vector<const void*> owners;
    // The owners are copied first because a listener may change the map, which could invalidate
    // the iterator of a loop over it.
    for (auto& [o, fn] : listeners_) owners.push_back(o);
    for (auto* o : owners) {
        auto it = listeners_.find(o);
        if (it == listeners_.end() || !it->second) continue;
        auto fn = it->second;  // the call may replace or remove the entry
        fn();
    }
}

}  // namespace core
