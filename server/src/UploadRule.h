#pragma once
#include <optional>

namespace rankd {

// What an upload does to a player's stored score on a board, the same for every store: a first
// score is taken; later, a higher one (or with `override` any different one) replaces it.
class UploadRule {
  public:
    struct Outcome {
        bool write = false;       // the stored score changes (and takes a new tie order)
        bool isBreaking = false;  // it went up, or it is the first
        double topScore = 0;      // the stored score after the upload
    };

    static Outcome of(std::optional<double> was, double score, bool override) {
        if (!was) return {true, true, score};
        if (override ? score != *was : score > *was) return {true, score > *was, score};
        return {false, false, *was};
    }
};

}  // namespace rankd
