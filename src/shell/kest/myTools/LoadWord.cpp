/*
 * Reads a file from the App directory, decodes it and passes the outcome to one of two handlers.
 * The constructor starts the read at once; both read callbacks end in report, which lets only the
 * first outcome through. A missing runtime, a failed read and a failed decode all arrive there as
 * an empty optional, so the failure handler learns the url but not the cause.
 */
#include "shell/kest/myTools/LoadWord.h"

#include "runtime/Cipher.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Utf8.h"

namespace shell {

LoadWord::LoadWord(std::string u, Result rHand, Failure fHand, std::any param, std::string key, std::string type,
                   std::string mode)
    : url(std::move(u)), rHand_(std::move(rHand)), fHand_(std::move(fHand)), param_(std::move(param)),
      key_(std::move(key)), type_(std::move(type)), mode_(std::move(mode)) {
    if (!rt::Runtime::exists()) {
        // The failure handler runs inside the constructor here, before the caller holds the
        // loader.
        report(std::nullopt);
        return;
    }
    read_ = rt::Runtime::current().files().read(
        rt::FileStore::Dir::App, url,
        [this](const std::string& bytes) { report(decode(bytes, key_, type_, mode_)); },
        [this](const std::string&) { report(std::nullopt); });
}

std::optional<std::string> LoadWord::decode(const std::string& text, const std::string& key, const std::string& type,
                                            const std::string& mode) {
    if (key.empty()) return text;
    // Any type other than "aes" is taken as DES.
    auto algo = type == "aes" ? rt::Cipher::Algo::AES : rt::Cipher::Algo::DES;
    auto plain = rt::Cipher::decrypt(algo, text, key, mode);
    // Our encrypted files hold UTF-8 text: anything else is a wrong key or a damaged file.
    if (plain && !rt::Utf8::valid(*plain)) {
        rt::Log::print("LoadWord: " + std::string("decrypted text is not UTF-8"));
        return std::nullopt;
    }
    return plain;
}

void LoadWord::report(const std::optional<std::string>& text) {
    if (done_) return;
    done_ = true;
    // Handlers are moved out first: a handler may release this loader.
    auto r = std::move(rHand_);
    auto f = std::move(fHand_);
    auto p = std::move(param_);
    // The url is copied as well, because the member goes with the loader.
    std::string u = url;
    if (text) {
        if (r) r(*text, p);
    } else if (f) {
        f(u);
    }
}

}  // namespace shell
