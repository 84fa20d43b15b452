#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The save record: JSON text, UTF-8, then standard Base64. A record that is not Base64, not JSON, or
// has a known member of the wrong type is rejected whole, so a damaged file is never half applied.
// Within the lists, bad entries are dropped one by one (a game text that does not split, a reaction
// time that is not an integer in the sampled range), and only the newest CLICKS_KEPT reaction
// times are kept; unknown members are ignored.
struct SaveRecordVO {
    std::vector<std::string> gameData;      // "type_id_text"
    std::optional<std::string> version;     // written as null when none
    std::optional<std::vector<int>> clickData;  // the key is written only when there are records
    bool hasGameData = false;                // the key was present when read
    // When read: the list entries that were dropped, as "gameData[3]" or "clickData[0]", for the log.
    std::vector<std::string> dropped;

    std::string encode() const;
    static constexpr std::size_t CLICKS_KEPT = 11;
    // `why`, when given, names the reason of a rejection.
    static std::optional<SaveRecordVO> decode(const std::string& base64Text, std::string* why = nullptr);

    // "type_id_text" split at the first two "_" (the text may hold more).
    struct Entry {
        int type;
        int id;
        std::string text;
    };
    static std::optional<Entry> splitEntry(const std::string& entry);
};

}  // namespace shell
