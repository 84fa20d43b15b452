// The picture check itself: it must fail on the changes a broken screen makes and pass on what the
// drawing's rounding makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/Pictures.h"

namespace {

// White with a dark 10 x 14 block at (100, 60): a digit's size on the screens.
rt::BitmapData screen(std::uint32_t blockColour = 0xff202020, int blockX = 100) {
    rt::BitmapData b(320, 240, 0xffffffff);
    for (int y = 60; y < 74; ++y)
        for (int x = blockX; x < blockX + 10; ++x) b.setPixel32(x, y, blockColour);
    return b;
}

class Pictures : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kv_pictures_" + std::to_string(::getpid()));
    std::filesystem::path ref = dir / "group" / "screen.png";
    void SetUp() override { ASSERT_FALSE(kvsupport::pictureProblem(screen(), ref, true)); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(Pictures, TheRecordedPictureMatchesAndRoundingPasses) {
    EXPECT_FALSE(kvsupport::pictureProblem(screen(), ref, false));
    // Every pixel a level or two off, as another rounding of the same drawing gives.
    rt::BitmapData near = screen(0xff232323);
    for (auto& p : near.pixels()) p -= 0x00010101 * (p & 1);
    EXPECT_FALSE(kvsupport::pictureProblem(near, ref, false));
}

TEST_F(Pictures, AChangedPictureFails) {
    struct Case {
        const char* what;
        rt::BitmapData picture;
        const char* says;
    };
    rt::BitmapData bigger(336, 240, 0xffffffff);
    const Case cases[] = {
        {"the block moved by one cell", screen(0xff202020, 116), "differs"},
        {"the block in another colour", screen(0xffd02020), "differs"},
        {"the block gone", rt::BitmapData(320, 240, 0xffffffff), "differs"},
        {"another size", bigger, "size changed"},
        {"nothing drawn", rt::BitmapData(), "nothing was drawn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problem = kvsupport::pictureProblem(c.picture, ref, false);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
    }
}

TEST_F(Pictures, AMissingReferenceFails) {
    const auto problem = kvsupport::pictureProblem(screen(), dir / "group" / "other.png", false);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("no reference"), std::string::npos) << *problem;
}

}  // namespace
