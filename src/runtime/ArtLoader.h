#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct SymbolDef;

// Parses one SVG art module (docs/art-format.md) into symbol definitions. Pure: no SDL, no logging;
// the library logs what it reports.
class ArtLoader {
public:
    struct Result {
        bool ok = false;                                  // false: the file did not parse at all
        std::vector<std::shared_ptr<SymbolDef>> symbols;  // document order
        std::vector<std::string> messages;                // "file.svg:LINE: ..." problems
    };
    // fileName names the file in messages; the module is its stem.
    static Result parse(const std::string& svgText, const std::string& fileName);
    static std::string moduleOf(const std::string& fileName);
};

}  // namespace rt
