/*
 * Holds scores that could not be uploaded, in memory and in a file, and sends them again one at a
 * time, oldest first. keep and load fill the queue, trim limits it per board, and flush uploads
 * the front entry, whose callbacks remove it and go on to the next or stop for a later try. At
 * most one upload runs at a time, guarded by sending_, and each entry is known by its seq because
 * the queue may change meanwhile.
 */
#include "rank/manager/PendingScores.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "rank/protocol/ErrorConst.h"
#include "rank/protocol/Message.h"
#include "rank/protocol/RankLib.h"
#include "rank/records/SError.h"
#include "runtime/Log.h"

namespace rank {

PendingScores::PendingScores() : file_(std::make_unique<core::TextFile>(FILE_NAME)) { file_->ownerOnly = true; }

// File and upload callbacks may outlive this object. They hold a weak_ptr to alive_ and test it
// before touching any member, so no one else may keep alive_ itself.
PendingScores::~PendingScores() { *alive_ = false; }

bool PendingScores::worthKeeping(const SError& e) {
    // -1: the transfer failed (no network, refused, HTTP error, empty body); -2 on an upload: an
    // answer that is not the server's (a captive portal's page, a proxy's error) unless it spells a
    // known code.
    if (e.state == -1) return true;
    // Code 0 means that no known code was found. It is worth another try only with state -2; with
    // any other state except -1 it yields false, and flush then drops the score.
    const int code = Message::errorCode(e.error);
    if (e.state == -2) return code == 0 || code == ErrorConst::Server_Connection_Error;
    return code == ErrorConst::Server_Connection_Error;
}

// seq is left out because it only has meaning within one run; load hands out new ones.
std::string PendingScores::encode(const std::deque<Score>& scores) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& s : scores) list.push_back({{"board", s.rankId}, {"score", s.score}, {"override", s.override}});
    return list.dump();
}

std::deque<PendingScores::Score> PendingScores::decode(const std::string& text, int* dropped) {
    std::deque<Score> out;
    int bad = 0;
    // With exceptions off, broken text yields a discarded value, which is not an array and so ends
    // in the branch below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) {
        if (dropped) *dropped = 1;  // the whole file
        return out;
    }
    for (const auto& e : j) {
        auto b = e.is_object() ? e.find("board") : e.end();
        auto s = e.is_object() ? e.find("score") : e.end();
        // The object test comes first, so the iterators are not dereferenced for other values.
        // Board ids must lie in 1 to 0x7fffffff, which makes the later cast to int lossless.
        if (!e.is_object() || b == e.end() || s == e.end() || !b->is_number_integer() || !s->is_number() ||
            b->get<long long>() <= 0 || b->get<long long>() > 0x7fffffff) {
            ++bad;
            continue;
        }
        Score sc;
        sc.rankId = static_cast<int>(b->get<long long>());
        sc.score = s->get<double>();
        auto o = e.find("override");
        // A missing or non-boolean flag counts as false and does not cost the entry.
        sc.override = o != e.end() && o->is_boolean() && o->get<bool>();
        out.push_back(sc);
    }
    if (dropped) *dropped = bad;
    return out;
}

// Reads the kept scores and then calls done, also when the file could not be loaded; in that case
// the queue stays as it is.
void PendingScores::load(std::function<void()> done) {
    std::weak_ptr<bool> alive = alive_;
    auto finish = [this, alive, done = std::move(done)](const std::string* text) {
        if (alive.expired()) return;
        if (text) {
            int dropped = 0;
            auto read = decode(*text, &dropped);
            if (dropped) rt::Log::print("rank: dropped " + std::to_string(dropped) + " unreadable kept score(s)");
            // Scores kept while the file was read come after the older ones of the file.
            for (auto& s : scores_) read.push_back(s);
            scores_ = std::move(read);
            for (auto& s : scores_) s.seq = nextSeq_++;
            // Counted after the merge, so a different size below means that trim erased something.
            const std::size_t before = scores_.size();
            std::vector<int> boards;
            for (auto& s : scores_)
                if (std::find(boards.begin(), boards.end(), s.rankId) == boards.end()) boards.push_back(s.rankId);
            for (int b : boards) trim(b);
            if (dropped || scores_.size() != before) write();
        }
        if (!scores_.empty()) rt::Log::print("rank: " + std::to_string(scores_.size()) + " score(s) wait to be sent");
        if (done) done();
    };
    file_->load([finish](const std::string& text) { finish(&text); }, [finish] { finish(nullptr); });
}

// The queue runs from old to new, so erasing from the front loses the oldest: with two scores over
// the limit, the board's first two go and other boards keep theirs.
void PendingScores::trim(int rankId) {
    std::size_t n = 0;
    for (const auto& s : scores_) n += s.rankId == rankId;
    for (auto it = scores_.begin(); n > KEPT_PER_BOARD && it != scores_.end();) {
        if (it->rankId == rankId) {
            it = scores_.erase(it);
            --n;
        } else {
            ++it;
        }
    }
}

void PendingScores::write() {
    // An empty queue is stored as no file at all, and a file that is already absent counts as
    // success.
    const bool ok = scores_.empty() ? (!file_->exists() || file_->remove()) : file_->save(encode(scores_));
    if (!ok) rt::Log::print("rank: the kept scores could not be written; they stay until the app ends");
}

// Only stores the score; sending it takes a call to flush.
void PendingScores::keep(int rankId, double score, bool override) {
    Score s;
    s.rankId = rankId;
    s.score = score;
    s.override = override;
    s.seq = nextSeq_++;
    scores_.push_back(s);
    trim(rankId);
    write();
    rt::Log::print("rank: a score for board " + std::to_string(rankId) + " is kept to be sent later");
}

void PendingScores::sent(std::uint64_t seq, bool remove) {
    // Cleared on every outcome, or flush would never start another upload.
    sending_ = false;
    if (!remove) return;
    // Searched by seq and not taken from the front: trim may have erased the score during its
    // upload, and then nothing matches and nothing is written.
    for (auto it = scores_.begin(); it != scores_.end(); ++it)
        if (it->seq == seq) {
            scores_.erase(it);
            write();
            return;
        }
}

void PendingScores::flush() {
    if (held_ || sending_ || scores_.empty()) return;
    // Set before the upload begins, so that a callback arriving at once can clear it again.
    sending_ = true;
    // A copy, since the front entry may be erased while the upload runs.
    const Score s = scores_.front();
    std::weak_ptr<bool> alive = alive_;
    const auto seq = s.seq;
    RankLib::instance().uploadScore(
        s.rankId, s.score, 1, s.override, {},
        [this, alive, seq](const SRank&) {
            if (alive.expired()) return;
            rt::Log::print("rank: a kept score was sent");
            // Must come before flush, which returns at once while sending_ is set.
            sent(seq, true);
            flush();
        },
        [this, alive, seq](const SError& e) {
            if (alive.expired()) return;
            if (worthKeeping(e)) {
                rt::Log::print("rank: a kept score could not be sent yet");
                // The score stays at the front and flush is not called here, as it would send the
                // same score again straight away.
                sent(seq, false);
                return;
            }
            // The server answered and refused it: it will never be taken, so it goes.
            rt::Log::print("rank: the server refused a kept score (code " + std::to_string(Message::errorCode(e.error)) +
                           "); dropped");
            sent(seq, true);
            flush();
        },
        [this, alive, seq](const std::any&) {
            if (alive.expired()) return;
            rt::Log::print("rank: a kept score timed out; kept");
            sent(seq, false);
        });
}

// Holding does not cancel a running upload, but the flush after it stops. Releasing sends nothing
// by itself; the caller has to call flush.
void PendingScores::setHeld(bool held) { held_ = held; }

}  // namespace rank
