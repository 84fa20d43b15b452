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
    // Every *.svg; returns the modules loaded or deferred. Deferring, a module whose symbols all carry
    // its own name as prefix ("bopkin.scene_game" in bopkin.svg: a game's art) is only read when one
    // of them is first asked for, so a start does not parse the art of every game.
    int loadDirectory(const std::string& dir, bool defer = false);
    bool loadModuleFromString(const std::string& svgText, const std::string& fileName);  // tests
    std::vector<std::string> deferredModules() const;  // not read yet
    bool has(const std::string& symbol) const;
    std::shared_ptr<const SymbolDef> find(const std::string& symbol) const;
    std::shared_ptr<Clip> create(const std::string& symbol) const;
    std::vector<std::string> symbolsOf(const std::string& module) const;  // module = file stem
    const std::vector<std::string>& errors() const { return errors_; }

private:
    // Reads the deferred module a symbol name's prefix names, if there is one (asked for from const
    // look-ups: the library's content does not change, only when it is read).
    void loadDeferredFor(const std::string& symbol) const;
    mutable std::map<std::string, std::shared_ptr<const SymbolDef>> symbols_;
    mutable std::map<std::string, std::vector<std::string>> modules_;
    mutable std::vector<std::string> errors_;
    mutable std::map<std::string, std::string> deferred_;  // module -> its file
    bool loadText(const std::string& svgText, const std::string& fileName) const;
};

}  // namespace rt
