#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Clip;
struct SymbolDef;  // defined in ArtTypes.h (loader and Clip internals)

// Symbols from the SVG art modules under assets/art/ (format: docs/art-format.md). Symbol names are
// global across modules ("ui_map1", "bopkin.scene_game"). A missing symbol gives an empty clip and one
// logged line; a file that does not parse is reported with its file and line and skipped.
class ArtLibrary {
public:
    ArtLibrary();
    ~ArtLibrary();
    bool loadModule(const std::string& path);      // false (and a log line) on a malformed file
    int loadDirectory(const std::string& dir);      // every *.svg; returns modules loaded
    bool loadModuleFromString(const std::string& svgText, const std::string& fileName);  // tests
    bool has(const std::string& symbol) const;
    std::shared_ptr<const SymbolDef> find(const std::string& symbol) const;
    std::shared_ptr<Clip> create(const std::string& symbol) const;
    std::vector<std::string> symbolsOf(const std::string& module) const;  // module = file stem
    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::map<std::string, std::shared_ptr<const SymbolDef>> symbols_;
    std::map<std::string, std::vector<std::string>> modules_;
    std::vector<std::string> errors_;
};

}  // namespace rt
