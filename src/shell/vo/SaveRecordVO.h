#pragma once
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The save record: JSON text, UTF-8, then standard Base64. Decoding is all or nothing: a record
// with a member of the wrong type is rejected whole, so a damaged file is never half applied.
struct SaveRecordVO {
    std::vector<std::string> gameData;      // "type_id_text"
    std::optional<std::string> version;     // written as null when none
    std::optional<std::vector<int>> clickData;  // the key is written only when there are records
    bool hasGameData = false;                // the key was present when read

    std::string encode() const;
    static std::optional<SaveRecordVO> decode(const std::string& base64Text);

    // "type_id_text" split at the first two "_" (the text may hold more).
    struct Entry {
        int type;
        int id;
        std::string text;
    };
    static std::optional<Entry> splitEntry(const std::string& entry);
};

}  // namespace shell
