/*
 * Opens the font files, sets them to the requested size and answers with a face, a width or a line
 * metric. Faces come from open(), which keeps one slot per weight and set and resizes it in place,
 * so a later request at another size changes the face an earlier caller holds. fontFor() chooses
 * between the first and the names' faces for a whole line, advance() for one character. Remembered
 * widths and glyph checks depend on the files, so the setters clear what they make stale and raise
 * generation_.
 */
#include "runtime/FontCache.h"

#include <algorithm>
#include <cmath>

#include "runtime/Log.h"
#include "runtime/Utf8.h"

namespace rt {

namespace {
constexpr const char* kRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// Ranges the estimate in advance() counts as full-width: such a character takes a whole em there,
// others 0.55 of one.
bool wide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115f) || (cp >= 0x2e80 && cp <= 0xa4cf) || (cp >= 0xac00 && cp <= 0xd7a3) ||
           (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xfe30 && cp <= 0xfe4f) || (cp >= 0xff00 && cp <= 0xff60) ||
           (cp >= 0xffe0 && cp <= 0xffe6) || (cp >= 0x20000 && cp <= 0x3fffd);
}
}  // namespace

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() : regular_(kRegular), bold_(kBold) {}

FontCache::~FontCache() {
    // The faces must be closed while the font library is still up; the members' own destructors
    // would run only after TTF_Quit().
    trim();
    if (ttfReady_) TTF_Quit();
}

void FontCache::Deleter::operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
}

// Rounds to whole pixels and puts the weight in the sign: 20.4 gives 20 for regular and -20 for
// bold. The lower limit of 1 matters, as 0 could not tell the weights apart.
int FontCache::key(float size, bool bold) {
    int px = std::clamp(static_cast<int>(std::lround(size)), 1, 1000);
    return bold ? -px : px;
}

void FontCache::setFontFiles(std::string regular, std::string bold, int face) {
    trim();
    advances_.clear();
    regular_ = std::move(regular);
    bold_ = std::move(bold);
    face_ = face;
    reported_ = false;
    firstHas_.clear();
    ++generation_;
}

void FontCache::setNamesLoader(std::function<void()> load) {
    namesLoader_ = std::move(load);
    namesAsked_ = false;
}

void FontCache::wantNames() {
    if (namesAsked_ || namesReady() || !namesLoader_) return;
    // Set before the call: a loader that fails at once calls namesFailed(), which clears the flag,
    // and setting it afterwards would block the retry.
    namesAsked_ = true;
    auto load = namesLoader_;  // it may answer at once and set another loader
    load();
}

void FontCache::setNamesFiles(std::string regular, std::string bold) {
    trim();
    // Characters measured with a first face may now belong to the names' face. firstHas_ stays, as
    // the first faces are the same.
    advances_.clear();
    namesRegular_ = std::move(regular);
    namesBold_ = std::move(bold);
    ++generation_;
}

TTF_Font* FontCache::font(float size, bool bold) { return open(size, bold, false); }

TTF_Font* FontCache::open(float size, bool bold, bool names) {
    const int px = std::abs(key(size, bold));
    Face& face = names ? (bold ? namesBoldFace_ : namesRegularFace_) : (bold ? boldFace_ : regularFace_);
    if (face.font) {
        if (face.px != px) {
            // Same metrics as a face opened at that size: SDL_ttf opens at a size through this call too.
            if (TTF_SetFontSize(face.font.get(), px) != 0) {
                Log::print(std::string("text: cannot size the font: ") + TTF_GetError());
                return nullptr;
            }
            face.px = px;
            ++resizes_;
        }
        return face.font.get();
    }
    if (face.tried) return nullptr;
    // Marked before the attempt, so a failure of the engine or of the file is not repeated on each
    // request.
    face.tried = true;
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            if (!reported_) Log::print(std::string("text: font engine failed: ") + TTF_GetError());
            reported_ = true;
            return nullptr;
        }
        ttfReady_ = true;
    }
    TTF_Font* f = nullptr;
    std::string path;
    if (names) {
        // The names' set is a plain font file (face 0); without a bold one the regular is emboldened.
        path = bold && !namesBold_.empty() ? namesBold_ : namesRegular_;
        f = TTF_OpenFontIndex(path.c_str(), px, 0);
        if (f && bold && namesBold_.empty()) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    } else {
        path = bold ? bold_ : regular_;
        f = TTF_OpenFontIndex(path.c_str(), px, face_);
        if (!f && bold) f = TTF_OpenFontIndex(regular_.c_str(), px, face_);  // no bold file: regular face
    }
    if (f) ++opens_;
    if (!f && !reported_) {
        Log::print("text: cannot open font " + path + " (" + TTF_GetError() + "), using estimated metrics");
        reported_ = true;
    }
    face.font.reset(f);
    face.px = px;
    return f;
}

bool FontCache::firstLacks(char32_t cp, TTF_Font* first) {
    // ASCII never sends a line to the names' face. Other answers are kept by character alone, so
    // the weight that asks first answers for both.
    if (cp < 0x80 || cp > 0x10ffff) return false;
    auto it = firstHas_.find(cp);
    if (it == firstHas_.end()) it = firstHas_.emplace(cp, TTF_GlyphIsProvided32(first, static_cast<Uint32>(cp)) != 0).first;
    return !it->second;
}

TTF_Font* FontCache::fontFor(const std::string& utf8, float size, bool bold) {
    TTF_Font* first = font(size, bold);
    if (!namesReady() || !first) return first;
    for (char32_t cp : Utf8::decode(utf8))
        if (firstLacks(cp, first)) {
            // This uses another slot than the first face, so `first` is still open and at this
            // size if the names' face cannot be opened.
            TTF_Font* names = open(size, bold, true);
            return names ? names : first;
        }
    return first;
}

int FontCache::missingGlyphs(const std::string& utf8, float size, bool bold) {
    TTF_Font* f = fontFor(utf8, size, bold);
    if (!f) return 0;
    int n = 0;
    for (char32_t cp : Utf8::decode(utf8))
        if (cp >= 0x20 && cp <= 0x10ffff && !TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) ++n;
    return n;
}

float FontCache::advance(char32_t cp, float size, bool bold) {
    // Nothing called below changes advances_, so the reference stays good until the emplace.
    auto& table = advances_[key(size, bold)];
    if (auto it = table.find(cp); it != table.end()) return it->second;
    float a;
    TTF_Font* f = font(size, bold);
    if (f && namesReady() && firstLacks(cp, f))
        if (TTF_Font* names = open(size, bold, true)) f = names;
    int adv = 0;
    if (f && cp <= 0x10ffff && TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &adv) == 0) {
        a = static_cast<float>(adv);
    } else if (f) {
        std::string s;
        Utf8::append(s, cp);
        int w = 0, h = 0;
        a = TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? static_cast<float>(w) : size * 0.6f;
    } else {
        // Estimate without a face: at 20 px a wide character gets 20, another 11.
        a = std::round((wide(cp) ? 1.0f : 0.55f) * std::abs(static_cast<float>(key(size, bold))));
    }
    table.emplace(cp, a);
    return a;
}

float FontCache::measure(const std::string& utf8, float size, bool bold) {
    if (utf8.empty()) return 0;
    if (TTF_Font* f = fontFor(utf8, size, bold)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0) return static_cast<float>(w);
    }
    // Sum of advances (the fallback metrics when no face is open).
    float w = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length and the mask drops its length bits: E4 BD A0 has n = 3,
        // keeps 4 of E4, and the next two bytes make it 0x4F60. The loop's bound stops a sequence
        // cut off by the end of the string.
        int n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0xff >> (n + 1));
        for (int j = 1; j < n && i + j < utf8.size(); ++j) cp = (cp << 6) | (utf8[i + j] & 0x3f);
        w += advance(cp, size, bold);
        i += n;
    }
    return w;
}

float FontCache::lineHeight(float size, bool bold) {
    if (TTF_Font* f = font(size, bold)) return static_cast<float>(TTF_FontLineSkip(f));
    return std::round(std::abs(static_cast<float>(key(size, bold))) * 1.45f);
}

float FontCache::ascent(float size, bool bold) {
    if (TTF_Font* f = font(size, bold)) return static_cast<float>(TTF_FontAscent(f));
    return std::round(std::abs(static_cast<float>(key(size, bold))) * 1.16f);
}

}  // namespace rt
