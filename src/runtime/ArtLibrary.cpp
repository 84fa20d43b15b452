/*
 * Keeps the symbols of the loaded art modules in one map by name and hands out definitions and new
 * clips from it. A directory scan parses a module at once or, when deferring, may note just its
 * path; the first look-up that misses a symbol with that module's prefix then reads the file.
 * Every text goes through loadText(), which records messages, replaces symbols of the same name
 * and links instances again across the whole map. Const look-ups can therefore write to the maps,
 * so use from several threads needs a lock outside.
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

namespace {
// The whole file in one read (a stream copy goes a character at a time: slow in the browser).
bool readWhole(const std::string& path, std::string& out) {
    // Opened at the end so that tellg() gives the size before anything is read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size)) || size == 0;
}

// Whether every kv:symbol attribute of the text names "module.something": a game's own art, which
// nothing else defines. An instance of another module's symbol spelt with kv:symbol keeps the module
// from being deferred, which is only slower.
bool onlyOwnSymbols(const std::string& text, const std::string& module) {
    const std::string attr = "kv:symbol=\"", prefix = module + ".";
    bool any = false;
    for (std::size_t at = text.find(attr); at != std::string::npos; at = text.find(attr, at + attr.size())) {
        if (text.compare(at + attr.size(), prefix.size(), prefix) != 0) return false;
        any = true;
    }
    // A text without a kv:symbol match gives false and is parsed at once. The search is for the
    // literal spelling, so another namespace prefix or single quotes also lead there.
    return any;
}
}  // namespace

bool ArtLibrary::loadModule(const std::string& path) {
    std::string text;
    if (!readWhole(path, text)) {
        std::string msg = path + ":0: cannot open the art file";
        errors_.push_back(msg);
        Log::print("art: " + msg);
        return false;
    }
    return loadModuleFromString(text, path);
}

// The text before the first dot is the module: "bopkin.scene_game" looks for a deferred "bopkin".
// A name without a dot cannot belong to a deferred module.
void ArtLibrary::loadDeferredFor(const std::string& symbol) const {
    if (deferred_.empty()) return;
    const auto dot = symbol.find('.');
    if (dot == std::string::npos) return;
    auto it = deferred_.find(symbol.substr(0, dot));
    if (it == deferred_.end()) return;
    // The path is copied because erasing ends the iterator. The entry goes before the file is
    // read, so a file that fails is tried and reported once, not at every look-up.
    const std::string path = it->second;
    deferred_.erase(it);
    std::string text;
    if (!readWhole(path, text)) {
        std::string msg = path + ":0: cannot open the art file";
        errors_.push_back(msg);
        Log::print("art: " + msg);
        return;
    }
    loadText(text, path);
}

int ArtLibrary::loadDirectory(const std::string& dir, bool defer) {
    std::error_code ec;
    std::vector<std::string> files;
    // A directory that cannot be opened gives an empty walk and sets ec, which is tested after the
    // loop.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path().string());
    if (ec) {
        Log::print("art: cannot read the art directory " + dir + " (" + ec.message() + ")");
        return 0;
    }
    std::sort(files.begin(), files.end());  // a fixed order: later modules replace same-named symbols
    int loaded = 0;
    for (const auto& f : files) {
        std::string text;
        const std::string module = ArtLoader::moduleOf(f);
        if (defer && readWhole(f, text) && onlyOwnSymbols(text, module)) {
            deferred_[module] = f;
            ++loaded;
            continue;
        }
        // Text read for the deferral test is used again. An empty one goes to loadModule(), which
        // reads the file itself and reports one it cannot open.
        loaded += (text.empty() ? loadModule(f) : loadModuleFromString(text, f)) ? 1 : 0;
    }
    return loaded;
}

namespace {
// Nested groups are not in the symbol map, so they are reached through their parent. An unknown
// name gets an empty target, which a later load can fill, since every load runs this again.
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
    deferred_.erase(ArtLoader::moduleOf(fileName));  // read now: not again on demand
    return loadText(svgText, fileName);
}

bool ArtLibrary::loadText(const std::string& svgText, const std::string& fileName) const {
    ArtLoader::Result r = ArtLoader::parse(svgText, fileName);
    for (const auto& m : r.messages) {
        errors_.push_back(m);
        Log::print("art: " + m);
    }
    // A failed parse leaves the symbols as they were, though its messages are already recorded.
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
        // Whoever holds the old definition keeps it alive. Instances move to the new one when they
        // are resolved below.
        symbols_[s->name] = s;
        if (std::find(names.begin(), names.end(), s->name) == names.end()) names.push_back(s->name);
    }
    // Instances refer to symbols by name, in any module loaded so far.
    for (const auto& [name, def] : symbols_) resolveInstances(*def, symbols_);
    return true;
}

std::vector<std::string> ArtLibrary::deferredModules() const {
    std::vector<std::string> out;
    for (const auto& [module, file] : deferred_) out.push_back(module);
    return out;
}

bool ArtLibrary::has(const std::string& symbol) const { return find(symbol) != nullptr; }

// Loaded symbols are tried first. A miss may read one deferred module, after which the map is
// searched again.
std::shared_ptr<const SymbolDef> ArtLibrary::find(const std::string& symbol) const {
    auto it = symbols_.find(symbol);
    if (it == symbols_.end() && !deferred_.empty()) {
        loadDeferredFor(symbol);
        it = symbols_.find(symbol);
    }
    return it == symbols_.end() ? nullptr : it->second;
}

std::shared_ptr<Clip> ArtLibrary::create(const std::string& symbol) const {
    auto def = find(symbol);
    if (!def) {
        Log::print("art: no symbol \"" + symbol + "\" (an empty clip stands in)");
        return std::make_shared<Clip>();
    }
    return Clip::fromSymbol(def, false);
}

std::vector<std::string> ArtLibrary::symbolsOf(const std::string& module) const {
    // The added dot makes the bare module name look like a symbol prefix: "bopkin." is cut back to
    // "bopkin".
    loadDeferredFor(module + ".");
    auto it = modules_.find(module);
    if (it == modules_.end()) return {};
    std::vector<std::string> out;
    // A later module may have taken over a name listed here. Its definition then names the other
    // file, and the symbol is left out.
    for (const auto& n : it->second)
        if (auto d = find(n); d && ArtLoader::moduleOf(d->file) == module) out.push_back(n);
    return out;
}

}  // namespace rt
