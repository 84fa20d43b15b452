#pragma once
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <functional>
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
// A platform whose first faces hold only the app's own characters (the browser's subset) adds a second
// set, the full range players' names may use, once it has fetched it: a line of text the first face
// lacks a character of is measured and drawn with the second (bold drawn by emboldening when the set
// has no bold file). generation() tells caches of laid-out or drawn text that the faces changed.
class FontCache {
public:
    static FontCache& shared();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TTF_Font* font(float size, bool bold);  // nullptr when no face could be opened
    // The face that draws this line: the first one, or the names face when that is loaded and has
    // characters of the line the first lacks. Valid, as font()'s, until the next call.
    TTF_Font* fontFor(const std::string& utf8, float size, bool bold);
    // Characters of the line the face that draws it has no glyph for (shown as the empty glyph).
    int missingGlyphs(const std::string& utf8, float size, bool bold);
    float advance(char32_t cp, float size, bool bold);
    float measure(const std::string& utf8, float size, bool bold);  // whole run, kerning included
    float lineHeight(float size, bool bold);
    float ascent(float size, bool bold);

    // Font files and face index (the collection's Simplified Chinese face by default).
    void setFontFiles(std::string regular, std::string bold, int face);

    // The platform's way to fetch the names' faces, started at the first wantNames(); without one
    // (the desktop's full fonts) wantNames() does nothing. The loader answers with setNamesFiles, or
    // with namesFailed so that a later wantNames() tries again.
    void setNamesLoader(std::function<void()> load);
    void wantNames();  // a box that shows or takes player names opens
    void setNamesFiles(std::string regular, std::string bold);  // bold "": the regular one, emboldened
    void namesFailed() { namesAsked_ = false; }
    bool namesReady() const { return !namesRegular_.empty(); }
    std::uint64_t generation() const { return generation_; }

    std::size_t openFaces() const {
        return std::size_t(regularFace_.font != nullptr) + std::size_t(boldFace_.font != nullptr) +
               std::size_t(namesRegularFace_.font != nullptr) + std::size_t(namesBoldFace_.font != nullptr);
    }
    std::uint64_t faceOpens() const { return opens_; }  // every face opened so far
    std::uint64_t resizes() const { return resizes_; }   // size changes of an open face
    // Closes the faces (a game was left); they are opened again when next asked for.
    void trim() {
        regularFace_ = {};
        boldFace_ = {};
        namesRegularFace_ = {};
        namesBoldFace_ = {};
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
    Face regularFace_, boldFace_, namesRegularFace_, namesBoldFace_;
    TTF_Font* open(float size, bool bold, bool names);
    bool firstLacks(char32_t cp, TTF_Font* first);
    std::string namesRegular_, namesBold_;
    std::function<void()> namesLoader_;
    bool namesAsked_ = false;
    std::uint64_t generation_ = 1;
    std::unordered_map<char32_t, bool> firstHas_;  // whether the first faces have a character
    std::uint64_t opens_ = 0, resizes_ = 0;
    std::map<int, std::unordered_map<char32_t, float>> advances_;
};

}  // namespace rt
