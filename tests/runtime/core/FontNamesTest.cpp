// The browser's faces: the first holds only the app's own characters, and the face of the full range
// players' names may use comes later, fetched on demand. Lines the first face lacks characters of are
// measured and drawn with the names face once it is there; what was laid out or drawn before is redone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

#include "runtime/FontCache.h"
#include "runtime/TextField.h"
#include "runtime/TextRenderer.h"

using namespace rt;

namespace {
constexpr float kSize = 24;
constexpr const char* RARE = "龘Kim";  // 龘 is in the names face only

class FontNames : public ::testing::Test {
protected:
    FontCache& fc = FontCache::shared();
    int asked = 0;
    void SetUp() override {
        fc.setFontFiles(KV_TEST_FIRST_FACE, KV_TEST_FIRST_FACE, 0);
        fc.setNamesFiles("", "");
        fc.setNamesLoader([this] { ++asked; });
    }
    void TearDown() override {
        fc.setNamesLoader({});
        fc.setNamesFiles("", "");
        fc.setFontFiles("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2);
    }
    bool draws(const char* text, char32_t cp, bool bold = false) {
        TTF_Font* f = fc.fontFor(text, kSize, bold);
        return f && TTF_GlyphIsProvided32(f, cp);
    }
};
}  // namespace

TEST_F(FontNames, FetchedOnceOnDemandAndAgainAfterAFailure) {
    EXPECT_EQ(asked, 0);  // nothing fetched before a box asks
    fc.wantNames();
    fc.wantNames();
    EXPECT_EQ(asked, 1);
    fc.namesFailed();
    fc.wantNames();
    EXPECT_EQ(asked, 2);
    fc.setNamesFiles(KV_TEST_NAMES_FACE, "");
    fc.wantNames();
    EXPECT_EQ(asked, 2);
    fc.setNamesLoader({});
    fc.setNamesFiles("", "");
    fc.wantNames();  // the desktop: no loader, nothing to do
    EXPECT_FALSE(fc.namesReady());
}

TEST_F(FontNames, LinesTheFirstFaceLacksCharactersOfUseTheNamesFace) {
    EXPECT_EQ(fc.missingGlyphs(RARE, kSize, false), 1);
    EXPECT_FALSE(draws(RARE, U'龘'));
    const float asciiBefore = fc.measure("Kim", kSize, false);
    fc.setNamesFiles(KV_TEST_NAMES_FACE, "");
    EXPECT_EQ(fc.missingGlyphs(RARE, kSize, false), 0);
    EXPECT_TRUE(draws(RARE, U'龘'));
    // Bold without a bold file: the regular names face, emboldened.
    TTF_Font* bold = fc.fontFor(RARE, kSize, true);
    ASSERT_TRUE(bold);
    EXPECT_TRUE(TTF_GlyphIsProvided32(bold, U'龘'));
    EXPECT_TRUE(TTF_GetFontStyle(bold) & TTF_STYLE_BOLD);
    // A line the first face holds stays with it, measured as before.
    EXPECT_EQ(fc.fontFor("Kim一", kSize, false), fc.font(kSize, false));
    EXPECT_FLOAT_EQ(fc.measure("Kim", kSize, false), asciiBefore);
    EXPECT_EQ(fc.missingGlyphs("Kim☃", kSize, false), 1);  // in neither face
}

TEST_F(FontNames, TextLaidOutAndDrawnBeforeTheNamesFaceIsRedone) {
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_TRUE(r);
    {
        TextRenderer text(r);
        auto field = std::make_shared<TextField>();
        TextField::Format f;
        f.size = kSize;
        field->setFormat(f);
        field->fieldWidth = 200;
        field->fieldHeight = 40;
        field->setText(RARE);
        ASSERT_TRUE(text.get(*field, 1, 1));
        ASSERT_TRUE(text.get(*field, 1, 2));
        EXPECT_EQ(text.renders(), 1u);  // unchanged: drawn once
        const auto generation = fc.generation();
        fc.setNamesFiles(KV_TEST_NAMES_FACE, "");
        EXPECT_GT(fc.generation(), generation);
        ASSERT_TRUE(text.get(*field, 1, 3));
        EXPECT_EQ(text.renders(), 2u);  // the same text, drawn anew with the names face
        EXPECT_EQ(field->lines().front().width, fc.measure(RARE, kSize, false));
    }
    SDL_DestroyRenderer(r);
}
