#pragma once
#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace rt {

// Noto Sans CJK faces by pixel size and weight, opened once and kept for the process. Text layout
// measures with it and the compositor draws with the same faces, so measured and drawn text agree.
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

private:
    FontCache();
    struct Deleter {
        void operator()(TTF_Font* f) const;
    };
    static int key(float size, bool bold);
    std::string regular_, bold_;
    int face_ = 2;
    bool ttfReady_ = false, reported_ = false;
    std::map<int, std::unique_ptr<TTF_Font, Deleter>> fonts_;
    std::map<int, std::unordered_map<char32_t, float>> advances_;
};

}  // namespace rt
