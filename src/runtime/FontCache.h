#pragma once
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace rt {

// Noto Sans CJK faces by pixel size and weight. Text layout measures with it and the compositor draws
// with the same faces, so measured and drawn text agree. Each open face costs about 1.5 MB (FreeType and
// HarfBuzz tables of a CJK font), so at most MAX_FACES stay open, the least recently used closed first;
// a pointer from font() is valid until the next call into the cache. Advances are kept per size.
// Without a usable font file, measuring falls back to fixed proportions (one logged line).
class FontCache {
public:
    static FontCache& shared();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TTF_Font* font(float size, bool bold);  // nullptr when no face could be opened
    float advance(char32_t cp, float size, bool bold);
    float measure(const std::string& utf8, float size, bool bold);  // whole run, kerning included
    float lineHeight(float size, bool bold);
    float ascent(float size, bool bold);

    // Font files and face index (the collection's Simplified Chinese face by default).
    void setFontFiles(std::string regular, std::string bold, int face);

    static constexpr std::size_t MAX_FACES = 12;
    std::size_t openFaces() const { return lru_.size(); }
    std::uint64_t faceOpens() const { return opens_; }  // every face opened so far
    // Closes every face (a game was left); they are opened again when next asked for.
    void trim() { lru_.clear(); index_.clear(); }

private:
    FontCache();
    struct Deleter {
        void operator()(TTF_Font* f) const;
    };
    static int key(float size, bool bold);
    std::string regular_, bold_;
    int face_ = 2;
    bool ttfReady_ = false, reported_ = false;
    using FontPtr = std::unique_ptr<TTF_Font, Deleter>;
    std::list<std::pair<int, FontPtr>> lru_;  // most recently used first; a null face is remembered too
    std::map<int, std::list<std::pair<int, FontPtr>>::iterator> index_;
    std::uint64_t opens_ = 0;
    std::map<int, std::unordered_map<char32_t, float>> advances_;
};

}  // namespace rt
