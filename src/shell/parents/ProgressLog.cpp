/*
 * Holds finished rounds in memory, fills them from a comma-separated text file on first use and
 * rewrites that file in full after add() or clear(). add() sorts the new round in by time, folds
 * the oldest surplus into sums per day and game, then saves; load() applies the same limit to what
 * it reads. The const queries and the CSV export load first, then work on the same two vectors and
 * rely on rounds_ being sorted oldest first.
 */
#include "shell/parents/ProgressLog.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

#include "core/WallClock.h"
#include "runtime/FileStore.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace shell {

namespace {
using core::WallClock;

// Fields are comma-separated; a name never holds a comma, quote or line break (they are dropped).
std::string clean(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ',' && c != '"' && c != '\n' && c != '\r') out += c;
    return out;
}

// Cuts at every comma and keeps empty fields, so the field count tells whether a line is whole:
// "a,,b" gives three fields and an empty line gives one empty field.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> f;
    std::size_t from = 0;
    for (;;) {
        auto at = line.find(',', from);
        f.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return f;
}

// Accepts only text that is a number from first to last character and lies in lo..hi; "12x", " 12"
// and an empty field all fail. out changes only on success.
template <class T>
bool number(const std::string& s, T& out, T lo, T hi) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool isDay(const std::string& d) { return d.size() == 10 && WallClock::parse(d + "T00:00").has_value(); }

std::time_t dayStart(std::time_t t) {
    std::tm tm = WallClock::local(t);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Steps in calendar days, not blocks of 86400 seconds, so a 23- or 25-hour day still counts as
// one. mktime normalises a day of month out of range: 30 January plus 3 becomes 33, which is 2
// February.
std::time_t addDays(std::time_t t, int n) {
    std::tm tm = WallClock::local(t);
    tm.tm_mday += n;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}
}  // namespace

ProgressLog::ProgressLog() = default;

// Writes the eight fields in the order readRound() expects; the two must change together or saved
// rounds are dropped on the next load.
std::string ProgressLog::lineOf(const Round& r) {
    std::ostringstream o;
    o << "round," << WallClock::dateTime(r.at) << ',' << r.gameId << ',' << clean(r.game) << ',' << r.score << ','
      << r.seconds << ',' << r.level << ',' << (r.won ? "won" : "lost");
    return o.str();
}

// One failed field rejects the whole line, so a half-filled Round is never returned. Score may go
// down to -1, and seconds stop at one full day, 86400.
std::optional<ProgressLog::Round> ProgressLog::readRound(const std::string& line) {
    auto f = split(line);
    if (f.size() != 8 || f[0] != "round") return std::nullopt;
    Round r;
    auto at = WallClock::parse(f[1]);
    if (!at) return std::nullopt;
    r.at = *at;
    r.game = f[3];
    if (!number(f[2], r.gameId, 0, 1 << 30) || !number(f[4], r.score, -1, 1 << 30) ||
        !number(f[5], r.seconds, 0, 24 * 3600) || !number(f[6], r.level, 0, 1000) || (f[7] != "won" && f[7] != "lost"))
        return std::nullopt;
    r.won = f[7] == "won";
    return r;
}

void ProgressLog::ensureLoaded() {
    if (!loaded_) load();
}

// Starts from empty vectors, so calling it again replaces what is in memory instead of doubling
// it. With no runtime loaded_ stays false and the next use tries again; a missing file still
// counts as loaded.
void ProgressLog::load() {
    rounds_.clear();
    days_.clear();
    if (!rt::Runtime::exists()) return;
    loaded_ = true;
    auto& files = rt::Runtime::current().files();
    if (!files.exists(rt::FileStore::Dir::Storage, FILE_NAME)) return;
    bool ok = false;
    const std::string text = files.readNow(rt::FileStore::Dir::Storage, FILE_NAME, &ok, 16u << 20);
    if (!ok) {
        rt::Log::print("progress: " + FILE_NAME + " is unreadable; starting a new one");
        return;
    }
    std::istringstream in(text);
    std::string line;
    int dropped = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (auto r = readRound(line)) {
            rounds_.push_back(*r);
            continue;
        }
        auto f = split(line);
        DaySum d;
        // The order matters: rounds is read before wins because it is the upper limit for wins. A
        // line with 3 rounds and 4 wins is dropped.
        if (f.size() == 8 && f[0] == "day" && isDay(f[1]) && number(f[2], d.gameId, 0, 1 << 30) &&
            number(f[4], d.rounds, 1, 1 << 30) && number(f[5], d.best, -1, 1 << 30) && number(f[6], d.wins, 0, d.rounds) &&
            number(f[7], d.seconds, 0LL, 1LL << 40)) {
            d.day = f[1];
            d.game = f[3];
            days_.push_back(d);
            continue;
        }
        ++dropped;
    }
    if (dropped) rt::Log::print("progress: dropped " + std::to_string(dropped) + " unreadable line(s) of " + FILE_NAME);
    std::stable_sort(rounds_.begin(), rounds_.end(), [](const Round& a, const Round& b) { return a.at < b.at; });
    while (rounds_.size() > MAX_ROUNDS) {
        fold(rounds_.front());
        rounds_.erase(rounds_.begin());
    }
}

// Adds one round to the sum for its day and game, creating it if needed. The caller must then
// remove the round from rounds_, or minutesPerDay() and csv() would count it twice.
void ProgressLog::fold(const Round& r) {
    const std::string day = WallClock::day(r.at);
    auto it = std::find_if(days_.begin(), days_.end(), [&](const DaySum& d) { return d.day == day && d.gameId == r.gameId; });
    if (it == days_.end()) {
        DaySum d;
        d.day = day;
        d.gameId = r.gameId;
        d.game = r.game;
        // Seeded with this score, since the default 0 would hide a best of -1.
        d.best = r.score;
        days_.push_back(d);
        it = days_.end() - 1;
    }
    ++it->rounds;
    it->best = std::max(it->best, r.score);
    it->wins += r.won ? 1 : 0;
    it->seconds += r.seconds;
}

void ProgressLog::add(const Round& r) {
    // Without this a first add() would overwrite the saved history with a single round.
    ensureLoaded();
    rounds_.push_back(r);
    // Rounds arrive in order of the clock; a clock set back files this one among the older ones.
    std::stable_sort(rounds_.begin(), rounds_.end(), [](const Round& a, const Round& b) { return a.at < b.at; });
    while (rounds_.size() > MAX_ROUNDS) {
        fold(rounds_.front());
        rounds_.erase(rounds_.begin());
    }
    save();
}

void ProgressLog::clear() {
    rounds_.clear();
    days_.clear();
    // Marks the empty state as loaded, so a later query does not bring the old file back even if
    // the save fails.
    loaded_ = true;
    save();
}

bool ProgressLog::save() const {
    if (!rt::Runtime::exists()) return false;
    std::string out;
    out.reserve((days_.size() + rounds_.size()) * 56);
    auto days = days_;
    std::sort(days.begin(), days.end(), [](const DaySum& a, const DaySum& b) {
        return a.day != b.day ? a.day < b.day : a.gameId < b.gameId;
    });
    for (const auto& d : days)
        out += "day," + d.day + "," + std::to_string(d.gameId) + "," + clean(d.game) + "," + std::to_string(d.rounds) +
               "," + std::to_string(d.best) + "," + std::to_string(d.wins) + "," + std::to_string(d.seconds) + "\n";
    for (const auto& r : rounds_) out += lineOf(r) + "\n";
    std::string error;
    if (rt::Runtime::current().files().write(rt::FileStore::Dir::Storage, FILE_NAME, out, &error)) return true;
    rt::Log::print("progress: cannot write " + FILE_NAME + " (" + error + ")");
    return false;
}

std::vector<ProgressLog::Round> ProgressLog::lastRounds(int gameId, std::size_t n) const {
    const_cast<ProgressLog*>(this)->ensureLoaded();
    std::vector<Round> out;
    for (auto it = rounds_.rbegin(); it != rounds_.rend() && out.size() < n; ++it)
        if (it->gameId == gameId) out.push_back(*it);
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<double> ProgressLog::minutesPerDay(std::time_t lastDay, int n) const {
    const_cast<ProgressLog*>(this)->ensureLoaded();
    std::map<std::string, double> seconds;
    for (const auto& r : rounds_) seconds[WallClock::day(r.at)] += r.seconds;
    // Both sources are added because a day can have some rounds folded and others still whole.
    for (const auto& d : days_) seconds[d.day] += static_cast<double>(d.seconds);
    std::vector<double> out;
    const std::time_t end = dayStart(lastDay);
    // For n = 7 the offsets run from -6 to 0; a day without play gives 0.0 and 90 seconds give
    // 1.5. An n of zero or less gives an empty list.
    for (int i = n - 1; i >= 0; --i) {
        auto it = seconds.find(WallClock::day(addDays(end, -i)));
        out.push_back(it == seconds.end() ? 0.0 : it->second / 60.0);
    }
    return out;
}

std::time_t ProgressLog::weekStart(std::time_t t) {
    const std::tm tm = WallClock::local(t);
    // tm_wday counts from Sunday = 0, so Sunday gives (0 + 6) % 7 = 6 days back, Monday 0 and
    // Wednesday 2.
    const int sinceMonday = (tm.tm_wday + 6) % 7;
    return addDays(dayStart(t), -sinceMonday);
}

std::vector<ProgressLog::Round> ProgressLog::roundsThisWeek(std::time_t t) const {
    const_cast<ProgressLog*>(this)->ensureLoaded();
    const std::time_t from = weekStart(t), to = addDays(from, 7);
    std::vector<Round> out;
    for (const auto& r : rounds_)
        if (r.at >= from && r.at < to) out.push_back(r);
    return out;
}

std::vector<std::pair<int, std::string>> ProgressLog::games() const {
    const_cast<ProgressLog*>(this)->ensureLoaded();
    std::map<int, std::string> names;
    // Later assignments win, so sums go in first and the whole rounds, running oldest to newest,
    // settle the name.
    for (const auto& d : days_) names[d.gameId] = d.game;
    for (const auto& r : rounds_) names[r.gameId] = r.game;
    return {names.begin(), names.end()};
}

std::string ProgressLog::csv() const {
    const_cast<ProgressLog*>(this)->ensureLoaded();
    std::string out = "\xEF\xBB\xBF";
    out += "日期时间,游戏,得分,时长（秒）,关卡,结果,局数\n";
    auto days = days_;
    std::sort(days.begin(), days.end(), [](const DaySum& a, const DaySum& b) { return a.day < b.day; });
    // A sum fills the same seven columns as a round: best score, total seconds, empty level, wins,
    // number of rounds.
    for (const auto& d : days)
        out += d.day + "," + clean(d.game) + "," + std::to_string(d.best) + "," + std::to_string(d.seconds) + ",," +
               "赢 " + std::to_string(d.wins) + " 局," + std::to_string(d.rounds) + "\n";
    // Each round counts 1 in the last column, so adding that column up gives the total across both
    // kinds of row. Level 0 leaves its cell empty.
    for (const auto& r : rounds_)
        out += WallClock::dateTime(r.at) + "," + clean(r.game) + "," + std::to_string(r.score) + "," +
               std::to_string(r.seconds) + "," + (r.level ? std::to_string(r.level) : std::string()) + "," +
               (r.won ? "赢" : "输") + ",1\n";
    return out;
}

std::optional<std::string> ProgressLog::exportCsv(std::time_t now) const {
    if (!rt::Runtime::exists()) return std::nullopt;
    std::string stamp = WallClock::dateTime(now);
    stamp.erase(std::remove_if(stamp.begin(), stamp.end(), [](char c) { return c == '-' || c == ':'; }), stamp.end());
    std::replace(stamp.begin(), stamp.end(), ' ', '-');
    const std::string name = "kelvanto-progress-" + stamp + ".csv";
    std::string error;
    if (rt::Runtime::current().files().write(rt::FileStore::Dir::Documents, name, csv(), &error)) return name;
    rt::Log::print("progress: cannot export " + name + " (" + error + ")");
    return std::nullopt;
}

}  // namespace shell
