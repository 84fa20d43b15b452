#pragma once
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace rt {

// Noto Sans CJK faces by weight, sized per request. Text layout measures with it and the compositor draws
// with the same faces, so measured and drawn text agree. An open face of the CJK collection costs about
// 2.3 MB (FreeType's tables, SDL_ttf's and HarfBuzz's), whatever its size: one face per weight is opened
// and set to the pixel size each request asks for (a face a size used to cost that again, 28 MB for the
// twelve a round used). A pointer from font() is valid, at that size, until the next call into the
// cache. Advances are kept per size. Without a usable font file, measuring falls back to fixed
// proportions (one logged line).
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

    std::size_t openFaces() const { return std::size_t(regularFace_.font != nullptr) + std::size_t(boldFace_.font != nullptr); }
    std::uint64_t faceOpens() const { return opens_; }  // every face opened so far
    std::uint64_t resizes() const { return resizes_; }   // size changes of an open face
    // Closes the faces (a game was left); they are opened again when next asked for.
    void trim() {
        regularFace_ = {};
        boldFace_ = {};
    }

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
    struct Face {
        FontPtr font;
        int px = 0;          // the size it is set to
        bool tried = false;  // opening failed: not tried again until trim() or new files
    };
    Face regularFace_, boldFace_;
    std::uint64_t opens_ = 0, resizes_ = 0;
    std::map<int, std::unordered_map<char32_t, float>> advances_;
};

}  // namespace rt
