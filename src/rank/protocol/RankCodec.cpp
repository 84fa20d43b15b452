/*
 * Wraps request JSON for the wire and unwraps answers, reporting failure as nullopt.
 */
#include "rank/protocol/RankCodec.h"

#include <algorithm>

#include "runtime/Cipher.h"

namespace rank {

std::optional<std::string> RankCodec::encode(const nlohmann::json& param, const std::string& key) {
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw.
    const std::string text = param.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return rt::Cipher::encrypt(rt::Cipher::Algo::DES, text, key);
}

std::optional<std::string> RankCodec::answerLine(const std::string& body) {
    const auto first = body.find('\n');
    if (first == std::string::npos) return body;
    const auto second = body.find('\n', first + 1);
    // "a\nb\nc" gives "b" and "a\nb" gives "b", while "a\n" leaves an empty line and so no answer.
    std::string line = body.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (line.empty()) return std::nullopt;
    return line;
}

std::optional<nlohmann::json> RankCodec::decode(const std::string& body, const std::string& key) {
    auto line = answerLine(body);
    if (!line) return std::nullopt;
    // Some servers escape the slashes of the Base64 text ("\/"); no backslash belongs to Base64.
    line->erase(std::remove(line->begin(), line->end(), '\\'), line->end());
    auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, *line, key);
    if (!plain) return std::nullopt;
    // Parsing without exceptions marks bad text as discarded, for example after decrypting with
    // the wrong key.
    auto value = nlohmann::json::parse(*plain, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace rank
