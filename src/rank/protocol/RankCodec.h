#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rank {

// The wire form of the leaderboard protocol: JSON text, DES under the protocol key, Base64 (the
// cipher's choices are in docs/cipher.md). Answers come back in the same wrapping.
class RankCodec {
public:
    // JSON text of param (invalid UTF-8 in texts replaced), encrypted and Base64-encoded.
    static std::optional<std::string> encode(const nlohmann::json& param, const std::string& key);

    // The line of an answer body that carries the answer: the only line, or the second of several
    // when it is not empty. nullopt otherwise.
    static std::optional<std::string> answerLine(const std::string& body);

    // answerLine, every backslash removed, Base64 and DES undone, the UTF-8 text parsed as JSON.
    // nullopt when any step fails.
    static std::optional<nlohmann::json> decode(const std::string& body, const std::string& key);
};

}  // namespace rank
