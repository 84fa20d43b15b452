// Every game's play scene is opaque over its whole design rectangle, so the host's background under
// it is skipped by the compositor instead of being drawn and covered every frame.
#include <gtest/gtest.h>

#include <string>

#include "runtime/ArtLibrary.h"
#include "runtime/ArtTypes.h"
#include "runtime/BitmapData.h"
#include "runtime/Clip.h"
#include "runtime/Compositor.h"
#include "runtime/LeafCache.h"
#include "runtime/Shape.h"

namespace {

TEST(GameBackdrop, EveryGamesPlaySceneCoversItsDesignRectangle) {
    for (const char* word : {"bopkin", "oraku", "numbrel", "skyvek", "zoomra", "clawbee", "shellop"}) {
        SCOPED_TRACE(word);
        rt::ArtLibrary lib;
        ASSERT_TRUE(lib.loadModule(std::string(KV_ART_TEST_ASSETS) + "/art/" + word + ".svg"));
        auto scene = lib.create(std::string(word) + ".scene_game");
        ASSERT_TRUE(scene);
        rt::BitmapData bd(1024, 768, 0x00000000);
        ASSERT_TRUE(rt::Compositor::drawToBitmap(bd, *scene, {}));
        int seeThrough = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                // Blending over an opaque pixel may round its alpha down by a level or two.
                if ((bd.getPixel32(x, y) >> 24) < 0xf8) {
                    if (firstX < 0) firstX = x, firstY = y;
                    ++seeThrough;
                }
        EXPECT_EQ(seeThrough, 0) << "first at (" << firstX << "," << firstY << ")";

        // The compositor skips what lies under one opaque raster, not under a patchwork: the scene's
        // backdrop leaf alone must be opaque over the whole rectangle.
        std::shared_ptr<const rt::ArtLeaf> backdrop;
        for (const auto& child : scene->children())
            if (auto shape = std::dynamic_pointer_cast<const rt::Shape>(child); shape && shape->leaf()) {
                backdrop = shape->leaf();
                break;
            }
        ASSERT_TRUE(backdrop);
        rt::SurfacePtr raster = rt::LeafCache::rasterize(*backdrop, 1);
        ASSERT_TRUE(raster);
        const SDL_Rect o = rt::LeafCache::opaqueRect(raster.get());
        const float left = backdrop->bounds.x + float(o.x), top = backdrop->bounds.y + float(o.y);
        EXPECT_LE(left, 0.5f);
        EXPECT_LE(top, 0.5f);
        EXPECT_GE(left + float(o.w), 1023.5f);
        EXPECT_GE(top + float(o.h), 767.5f);
    }
}

}  // namespace
