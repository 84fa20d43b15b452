#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "runtime/FontCache.h"

using namespace rt;

namespace {
constexpr const char* kRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr int kFace = 2;  // the collection's Simplified Chinese face, as the cache opens it

struct FontFree {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const char*>(a->pixels) + std::size_t(y) * a->pitch,
                        static_cast<const char*>(b->pixels) + std::size_t(y) * b->pitch, std::size_t(a->w) * 4) != 0)
            return false;
    return true;
}
}  // namespace

// One face per weight serves every size: set to a size after others, it measures, shapes (HarfBuzz
// kerning included) and renders exactly as a face opened at that size.
TEST(FontCache, AResizedFaceMatchesOneOpenedAtThatSize) {
    FontCache& fc = FontCache::shared();
    if (!fc.font(20, false)) GTEST_SKIP() << "no CJK font installed";
    const std::string text = "AVATAR Wo, 汉字「得分」 20分";
    const SDL_Color ink{20, 40, 60, 255};
    // Sizes out of order, each weight asked for in between, so every request resizes.
    const struct {
        int px;
        bool bold;
    } cases[] = {{20, false}, {48, true}, {13, false}, {36, false}, {20, true}, {9, true}, {72, false}, {20, false}};
    for (const auto& c : cases) {
        fc.measure("x", 31, !c.bold);  // the other weight at another size
        fc.measure("x", 57, c.bold);   // this weight at another size
        std::unique_ptr<TTF_Font, FontFree> fresh(TTF_OpenFontIndex(c.bold ? kBold : kRegular, c.px, kFace));
        ASSERT_TRUE(fresh) << TTF_GetError();
        int fw = 0, fh = 0;
        ASSERT_EQ(TTF_SizeUTF8(fresh.get(), text.c_str(), &fw, &fh), 0);
        const std::string at = std::to_string(c.px) + (c.bold ? " bold" : "");
        EXPECT_EQ(fc.measure(text, float(c.px), c.bold), float(fw)) << at;
        EXPECT_EQ(fc.lineHeight(float(c.px), c.bold), float(TTF_FontLineSkip(fresh.get()))) << at;
        EXPECT_EQ(fc.ascent(float(c.px), c.bold), float(TTF_FontAscent(fresh.get()))) << at;
        std::unique_ptr<SDL_Surface, SurfaceFree> want(TTF_RenderUTF8_Blended(fresh.get(), text.c_str(), ink));
        std::unique_ptr<SDL_Surface, SurfaceFree> got(TTF_RenderUTF8_Blended(fc.font(float(c.px), c.bold), text.c_str(), ink));
        EXPECT_TRUE(samePixels(want.get(), got.get())) << at;
    }
    EXPECT_EQ(fc.openFaces(), 2u);
    EXPECT_GT(fc.resizes(), 0u);
}

// Closed when a game is left, the faces open again on the next request, at the size asked for.
TEST(FontCache, TrimClosesFacesAndTheyReopen) {
    FontCache& fc = FontCache::shared();
    if (!fc.font(20, false)) GTEST_SKIP() << "no CJK font installed";
    const float before = fc.measure("hello 世界", 27, false);
    fc.trim();
    EXPECT_EQ(fc.openFaces(), 0u);
    const std::uint64_t opens = fc.faceOpens();
    EXPECT_EQ(fc.measure("hello 世界", 27, false), before);
    EXPECT_EQ(fc.faceOpens(), opens + 1);
    EXPECT_EQ(fc.openFaces(), 1u);
}
