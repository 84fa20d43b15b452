/*
 * Has LoadWord fetch and decode a text, then parses it before handing it on. Text that arrives but
 * does not parse goes to the same failure handler as a failed read, so the caller handles both in
 * one place.
 */
#include "shell/kest/myTools/LoadXML.h"

#include "runtime/Log.h"
#include "runtime/Utf8.h"
#include "shell/kest/myTools/LoadWord.h"

namespace shell {

LoadXML::LoadXML(std::string url, Result rHand, Failure fHand, std::any param, std::string key, std::string type,
                 std::string mode)
    : rHand_(std::move(rHand)) {
    // Shared because both callbacks below need this one handler.
    auto fail = std::make_shared<Failure>(std::move(fHand));
    std::string u = url;
    word_ = std::make_unique<LoadWord>(
        std::move(url),
        [this, fail, u](const std::string& text, const std::any& p) {
            pugi::xml_document doc;
            if (!parse(text, doc)) {
                rt::Log::print("LoadXML: " + u + " is not UTF-8 XML");
                if (*fail) (*fail)(u);
                return;
            }
            // The document is local to this callback, so the receiver must copy whatever it wants
            // to keep.
            auto r = std::move(rHand_);
            if (r) r(doc, p);
        },
        [fail](const std::string& where) {
            if (*fail) (*fail)(where);
        },
        std::move(param), std::move(key), std::move(type), std::move(mode));
}

LoadXML::~LoadXML() = default;

bool LoadXML::parse(const std::string& text, pugi::xml_document& doc) {
    // Names from these files reach the screen: raw bytes must never pass for text.
    if (!rt::Utf8::valid(text)) return false;
    // Text holding just an XML comment has no root element and is refused.
    return doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8) &&
           doc.document_element();
}

bool LoadXML::done() const { return word_ && word_->done(); }

}  // namespace shell
