#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace shell {

class LoadWord;

// LoadWord, then the plaintext parsed as XML: rHand(document, param), or fHand(url) when the file
// cannot be read, decoded or parsed.
class LoadXML {
public:
    using Result = std::function<void(const pugi::xml_document& xml, const std::any& param)>;
    using Failure = std::function<void(const std::string& url)>;

    LoadXML(std::string url, Result rHand = {}, Failure fHand = {}, std::any param = {}, std::string key = "",
            std::string type = "aes", std::string mode = "cbc");
    ~LoadXML();
    bool done() const;
    // The plaintext as a document: false when it is not UTF-8 or not XML with a root element.
    static bool parse(const std::string& text, pugi::xml_document& doc);

private:
    Result rHand_;
    std::unique_ptr<LoadWord> word_;
};

}  // namespace shell
