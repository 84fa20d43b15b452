#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/FileStore.h"

namespace shell {

// Reads an encrypted text file of the install directory: Base64 of AES (or DES) ciphertext under
// `key`; with an empty key the text is taken as read. Reports once: rHand(text, param) or fHand(url).
// Keep the loader alive until it has reported; dropping it cancels the read without a report.
class LoadWord {
public:
    using Result = std::function<void(const std::string& text, const std::any& param)>;
    using Failure = std::function<void(const std::string& url)>;

    LoadWord(std::string url, Result rHand = {}, Failure fHand = {}, std::any param = {}, std::string key = "",
             std::string type = "aes", std::string mode = "cbc");

    const std::string url;
    bool done() const { return done_; }

    // The plaintext of a file's text, or nothing when it does not decode under the key.
    static std::optional<std::string> decode(const std::string& text, const std::string& key, const std::string& type,
                                             const std::string& mode);

private:
    void report(const std::optional<std::string>& text);
    Result rHand_;
    Failure fHand_;
    std::any param_;
    std::string key_, type_, mode_;
    bool done_ = false;
    rt::FileStore::ReadHandle read_;
};

}  // namespace shell
