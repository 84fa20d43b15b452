/*
 * Loads SVG art modules and hands out clips made from their symbols by name. A file or a text goes
 * through the loader's parser, its symbols enter one table shared by all modules, and then the
 * references between symbols are linked again. A later symbol replaces an earlier one of the same
 * name. Messages from loading collect in errors_ and go to the log, while lookups do not change
 * the library.
 */
#include "runtime/ArtLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/ArtLoader.h"
#include "runtime/ArtTypes.h"
#include "runtime/Log.h"

namespace rt {

ArtLibrary::ArtLibrary() = default;
ArtLibrary::~ArtLibrary() = default;

bool ArtLibrary::loadModule(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::string msg = path + ":0: cannot open the art file";
        errors_.push_back(msg);
        Log::print("art: " + msg);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return loadModuleFromString(ss.str(), path);
}

// Takes the ".svg" files directly in dir, without its subdirectories, and returns how many loaded.
// One that fails does not stop the rest.
int ArtLibrary::loadDirectory(const std::string& dir) {
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path().string());
    if (ec) {
        Log::print("art: cannot read the art directory " + dir + " (" + ec.message() + ")");
        return 0;
    }
    std::sort(files.begin(), files.end());  // a fixed order: later modules replace same-named symbols
    int loaded = 0;
    for (const auto& f : files) loaded += loadModule(f) ? 1 : 0;
    return loaded;
}

namespace {
// Links each instance to the definition its name has now, going down into nested children. The
// links are weak, since the table owns the definitions and symbols that refer to each other must
// not keep themselves alive. An unknown name gets an empty link, which a later module may fill.
void resolveInstances(const SymbolDef& def, const std::map<std::string, std::shared_ptr<const SymbolDef>>& symbols) {
    for (const auto& c : def.children) {
        if (c.kind == ChildDecl::Kind::Instance) {
            auto it = symbols.find(c.symbol);
            c.target = it == symbols.end() ? std::weak_ptr<const SymbolDef>() : it->second;
        } else if (c.kind == ChildDecl::Kind::Nested && c.nested) {
            resolveInstances(*c.nested, symbols);
        }
    }
}
}  // namespace

bool ArtLibrary::loadModuleFromString(const std::string& svgText, const std::string& fileName) {
    ArtLoader::Result r = ArtLoader::parse(svgText, fileName);
    // Messages are kept even when parsing succeeds, so errors_ being filled does not mean that the
    // module was refused.
    for (const auto& m : r.messages) {
        errors_.push_back(m);
        Log::print("art: " + m);
    }
    // Returns before the tables are touched, so the symbols loaded earlier stay in use.
    if (!r.ok) return false;
    std::string module = ArtLoader::moduleOf(fileName);
    auto& names = modules_[module];
    for (auto& s : r.symbols) {
        auto it = symbols_.find(s->name);
        if (it != symbols_.end() && it->second->file != fileName)
            Log::print("art: " + fileName + ":" + std::to_string(s->line) + ": symbol \"" + s->name + "\" replaces the one of " +
                       it->second->file);
        else if (it != symbols_.end())
            Log::print("art: " + fileName + ":" + std::to_string(s->line) + ": symbol \"" + s->name + "\" declared twice");
        symbols_[s->name] = s;
        // The list keeps the order of first declaration and holds a name once, also when the
        // module is loaded again.
        if (std::find(names.begin(), names.end(), s->name) == names.end()) names.push_back(s->name);
    }
    // Instances refer to symbols by name, in any module loaded so far.
    for (const auto& [name, def] : symbols_) resolveInstances(*def, symbols_);
    return true;
}

bool ArtLibrary::has(const std::string& symbol) const { return symbols_.count(symbol) != 0; }

std::shared_ptr<const SymbolDef> ArtLibrary::find(const std::string& symbol) const {
    auto it = symbols_.find(symbol);
    return it == symbols_.end() ? nullptr : it->second;
}

// A missing symbol gives an empty clip instead of null, so callers can set its position and scale
// without a test.
std::shared_ptr<Clip> ArtLibrary::create(const std::string& symbol) const {
    auto def = find(symbol);
    if (!def) {
        Log::print("art: no symbol \"" + symbol + "\" (an empty clip stands in)");
        return std::make_shared<Clip>();
    }
    return Clip::fromSymbol(def, false);
}

std::vector<std::string> ArtLibrary::symbolsOf(const std::string& module) const {
    auto it = modules_.find(module);
    if (it == modules_.end()) return {};
    std::vector<std::string> out;
    for (const auto& n : it->second)
        if (auto d = find(n); d && ArtLoader::moduleOf(d->file) == module) out.push_back(n);
    return out;
}

}  // namespace rt
