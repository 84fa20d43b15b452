/*
 * Turns leaderboard calls into numbered JSON requests and their answers back into typed records.
 * Each request method builds its parameters, two of them after checking the player's input, and
 * hands them to send, the single way to PostLoaderEx. There the callbacks are wrapped so that a
 * decoded answer ends as an SError or as the record type the method chose. The login key is the
 * state that links calls: answers to register_ and login store it in kid, and later requests copy
 * it. A login must therefore be answered, or init given a key, before the requests that need it
 * are built.
 */
#include "rank/protocol/RankLib.h"

#include "core/KelvantoConf.h"

#include <cstdlib>
#include <type_traits>

#include "core/UserSettings.h"
#include "rank/protocol/ErrorConst.h"
#include "rank/protocol/PostLoaderEx.h"
#include "rank/records/RecordFields.h"
#include "runtime/Log.h"

namespace rank {

namespace {
// Takes an unsigned char so that bytes of multi-byte UTF-8 text compare as 0x80 and above and
// match no range.
bool isAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isWordOrHyphen(unsigned char c) { return isAsciiAlnum(c) || c == '_' || c == '-'; }

// Next code point of UTF-8 text; -1 for a malformed or overlong sequence (which no rule accepts).
long nextCodePoint(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    long cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
    } else {
        ++i;
        return -1;
    }
    // Each continuation byte adds six bits: E4 B8 AD starts as 0x4, becomes 0x138, then 0x4E2D.
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            // Skips the lead byte and the good continuation bytes but not the offending one, which
            // is read next as a start of its own. The index moves on in every branch, so a
            // caller's loop ends.
            i += k;
            return -1;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += extra + 1;
    // Smallest value that needs this many continuation bytes; C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    static constexpr long minimum[] = {0, 0x80, 0x800, 0x10000};
    return cp < minimum[extra] ? -1 : cp;
}

// Dot-separated runs of word characters or hyphens, none empty; at least minRuns of them.
bool dottedRuns(const std::string& s, std::size_t minRuns) {
    std::size_t runs = 0, len = 0;
    for (const char ch : s) {
        if (ch == '.') {
            if (len == 0) return false;
            ++runs;
            len = 0;
        } else if (isWordOrHyphen(static_cast<unsigned char>(ch))) {
            ++len;
        } else {
            return false;
        }
    }
    // The last run has no dot to close it, so it is checked here and added as the + 1 below. Empty
    // text and a trailing dot both fail at this point.
    if (len == 0) return false;
    return runs + 1 >= minRuns;
}

// True for register_ and login alike, since both are answered with an SRegister.
template <class R>
constexpr bool isLoginAnswer = std::is_same_v<R, SRegister>;

// A register answer carries the player's login key; other answers leave the kept one.
template <class R>
void keepLoginKey(std::string& kid, const R& record) {
    // With if constexpr the assignment is not compiled for other record types, which therefore
    // need no Kid member.
    if constexpr (isLoginAnswer<R>) kid = record.Kid;
}
}  // namespace

RankLib& RankLib::instance() {
    static RankLib lib;
    return lib;
}

std::string RankLib::defaultServer() { return core::KelvantoConf::I().rankUrl(); }

RankLib::RankLib() : server(defaultServer()) {}

// Affects later calls only: a request already waiting in PostLoaderEx keeps the URL and key it was
// made with.
void RankLib::init(std::string k, int gameid, std::string url) {
    kid = std::move(k);
    gameId = gameid;
    server = url.empty() ? defaultServer() : std::move(url);
}

// Accepts ASCII letters, digits and the ideographs U+4E00 to U+9FA5; an empty name passes.
bool RankLib::checkName(const std::string& playerName, int max) {
    int count = 0;
    for (std::size_t i = 0; i < playerName.size();) {
        const long cp = nextCodePoint(playerName, i);
        const bool allowed = (cp >= 0 && cp < 0x80 && isAsciiAlnum(static_cast<unsigned char>(cp))) ||
                             (cp >= 0x4E00 && cp <= 0x9FA5);
        if (!allowed) return false;
        // The limit is on summed width, not on characters. With max 14 the sum may reach 15: seven
        // ideographs and one "a" give 15 and pass, eight ideographs give 16 and fail.
        count += cp <= 112 ? 1 : 2;
        if (count > max + 1) return false;
    }
    return true;
}

bool RankLib::checkUserName(const std::string& userName, int max) {
    // A negative max is taken as 0, because the cast would otherwise turn it into a huge limit.
    if (userName.size() > static_cast<std::size_t>(max < 0 ? 0 : max)) return false;
    const auto at = userName.find('@');
    if (at == std::string::npos || userName.find('@', at + 1) != std::string::npos) return false;
    return dottedRuns(userName.substr(0, at), 1) && dottedRuns(userName.substr(at + 1), 2);
}

bool RankLib::checkPassworld(const std::string& passworld, int max) {
    if (passworld.size() < 4 || passworld.size() > static_cast<std::size_t>(max < 0 ? 0 : max)) return false;
    for (const char ch : passworld)
        if (!isAsciiAlnum(static_cast<unsigned char>(ch))) return false;
    return true;
}

// Reads kid when the request is built, so one made before a login answer arrives carries the old
// key even if it is sent later.
nlohmann::json RankLib::keyed(int type) const {
    return {{"type", type}, {"keyId", kid}, {"gameid", gameId}};
}

// R needs a default constructor, fill and dataEx. When the switch below is off, none of the
// callbacks runs.
template <class R>
void RankLib::send(nlohmann::json param, DataEx dateEx, CallBack<R> callBack, ErrorFun errorFun,
                   TimeOutFtn timeOutFtn, int timeout) {
    // The last gate before the network: whatever asked (a queued score included), nothing leaves
    // while a parent has the leaderboard switched off.
    if (!core::UserSettings::I().leaderboard()) {
        rt::Log::print("rank: the leaderboard is switched off in the parents' corner; request not sent");
        return;
    }
    // errorFun is copied here because it is needed twice: by this wrapper for errors the server
    // reports, and by PostLoaderEx, which gets the original below, for failures without a usable
    // answer.
    auto onAnswer = [this, callBack = std::move(callBack), errorFun](const nlohmann::json& answer,
                                                                      const std::any& dataEx) {
        // A state of 1 marks a server error, also when sent as the text "1"; an answer without
        // state counts as a success. PostLoaderEx is already idle here, so a request made from
        // errorFun goes out at once, ahead of waiting ones.
        if (answer.contains("state") && !answer["state"].is_structured() && RecordFields::toInt(answer["state"]) == 1) {
            SError e;
            e.fill(answer);
            e.dataEx = dataEx;
            if (errorFun) errorFun(e);
            return;
        }
        R record;
        record.fill(answer);
        record.dataEx = dataEx;
        // Stored before the callback, so that requests made inside it already carry the new key.
        keepLoginKey(kid, record);
        if (callBack) callBack(record);
    };
    // errorFun may run before this call returns, for example when server is empty and no other
    // request is in flight.
    PostLoaderEx::instance().request(server, std::move(param), std::move(onAnswer), std::move(dateEx), timeout,
                                     std::move(timeOutFtn), std::move(errorFun));
}

void RankLib::register_(const std::string& userName, const std::string& passWorld, const std::string& playerName,
                        DataEx dateEx, CallBack<SRegister> callBack, ErrorFun errorFun, TimeOutFtn timeOutFtn,
                        int timeout) {
    int error = 0;
    if (!checkName(playerName))
        error = ErrorConst::Invalid_PlayerName;
    else if (!checkUserName(userName))
        error = ErrorConst::Invalid_UserName;
    else if (!checkPassworld(passWorld))
        error = ErrorConst::Invalid_PassWorld;
    // Only the first failed check is reported, at once and without network traffic. The test
    // relies on the ErrorConst codes being non-zero.
    if (error) {
        if (errorFun) errorFun(SError(-2, 1, error, std::move(dateEx)));
        return;
    }
    nlohmann::json p = {{"type", 1}, {"playername", playerName}, {"passworld", passWorld}, {"username", userName}};
    send<SRegister>(std::move(p), std::move(dateEx), std::move(callBack), std::move(errorFun), std::move(timeOutFtn),
                    timeout);
}

void RankLib::changePlayerName(const std::string& playerName, DataEx dateEx, CallBack<SMsg> callBack,
                               ErrorFun errorFun, TimeOutFtn timeOutFtn, int timeout) {
    if (!checkName(playerName)) {
        if (errorFun) errorFun(SError(-2, 2, ErrorConst::Invalid_PlayerName, std::move(dateEx)));
        return;
    }
    // Built by hand rather than with keyed, as this request carries no gameid.
    nlohmann::json p = {{"type", 2}, {"keyId", kid}, {"playername", playerName}};
    send<SMsg>(std::move(p), std::move(dateEx), std::move(callBack), std::move(errorFun), std::move(timeOutFtn),
               timeout);
}

void RankLib::uploadScore(int rankId, double score, int rankType, bool override, DataEx dateEx,
                          CallBack<SRank> callBack, ErrorFun errorFun, TimeOutFtn timeOutFtn, int timeout) {
    auto p = keyed(3);
    p["score"] = score;
    p["rankType"] = rankType;
    p["id"] = rankId;
    p["override"] = override;
    send<SRank>(std::move(p), std::move(dateEx), std::move(callBack), std::move(errorFun), std::move(timeOutFtn),
                timeout);
}

void RankLib::getRanks(int rankId, int begin, int end, DataEx dateEx, CallBack<SRanks> callBack, ErrorFun errorFun,
                       TimeOutFtn timeOutFtn, int timeout) {
    // The server counts positions from 0.
    auto p = keyed(4);
    // Callers count from 1, so positions 1 to 10 go out as 0 and 9.
    p["begin"] = begin - 1;
    p["end"] = end - 1;
    p["id"] = rankId;
    send<SRanks>(std::move(p), std::move(dateEx), std::move(callBack), std::move(errorFun), std::move(timeOutFtn),
                 timeout);
}

void RankLib::login(const std::string& userName, const std::string& passWorld, DataEx dateEx,
                    CallBack<SRegister> callBack, ErrorFun errorFun, TimeOutFtn timeOutFtn, int timeout) {
    // Name and password go out unchecked, unlike in register_, and no keyId is sent because the
    // answer supplies it.
    nlohmann::json p = {{"type", 5}, {"passworld", passWorld}, {"username", userName}};
    send<SRegister>(std::move(p), std::move(dateEx), std::move(callBack), std::move(errorFun), std::move(timeOutFtn),
                    timeout);
}

void RankLib::getMyRankRange(int rankId, int begin, int end, DataEx dateEx, CallBack<SRanks> callBack,
                             ErrorFun errorFun, TimeOutFtn timeOutFtn, int timeout) {
    // Rows above the player are sent one higher (the player's own row is counted in), rows below as given.
    auto p = keyed(6);
    // A range of 3 and 5 goes out as 4 and 5.
    p["begin"] = begin + 1;
    p["end"] = end;
    p["id"] = rankId;
    send<SRanks>(std::move(p), std::move(dateEx), std::move(callBack), std::move(errorFun), std::move(timeOutFtn),
                 timeout);
}

void RankLib::save(const std::string& json, int id, DataEx dateEx, CallBack<SMsg> callBack, ErrorFun errorFun,
                   TimeOutFtn timeOutFtn, int timeout) {
    auto p = keyed(7);
    // Sent as a text member, not parsed or checked, so its quotes are escaped inside the request's
    // own JSON.
    p["json"] = json;
    p["id"] = id;
    send<SMsg>(std::move(p), std::move(dateEx), std::move(callBack), std::move(errorFun), std::move(timeOutFtn),
               timeout);
}

void RankLib::load(DataEx dateEx, CallBack<SLoad> callBack, ErrorFun errorFun, TimeOutFtn timeOutFtn, int timeout) {
    // Unlike save, it sends no id; key and game alone select the data.
    send<SLoad>(keyed(8), std::move(dateEx), std::move(callBack), std::move(errorFun), std::move(timeOutFtn),
                timeout);
}

void RankLib::updateAchievement(int aid, int point, const std::string& value, DataEx dateEx,
                                CallBack<SAchievement> callBack, ErrorFun errorFun, TimeOutFtn timeOutFtn,
                                int timeout) {
    auto p = keyed(9);
    p["aid"] = aid;
    p["point"] = point;
    // Sent even when empty, which is the default.
    p["value"] = value;
    send<SAchievement>(std::move(p), std::move(dateEx), std::move(callBack), std::move(errorFun),
                       std::move(timeOutFtn), timeout);
}

void RankLib::getAchievements(DataEx dateEx, CallBack<SAchievements> callBack, ErrorFun errorFun,
                              TimeOutFtn timeOutFtn, int timeout) {
    send<SAchievements>(keyed(10), std::move(dateEx), std::move(callBack), std::move(errorFun),
                        std::move(timeOutFtn), timeout);
}

}  // namespace rank
