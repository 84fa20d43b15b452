/*
 * Checks bitmap pixel access and the PNG and JPEG codec, mostly through round trips: a drawn
 * picture is encoded, decoded and compared with the source. PNG must come back bit for bit, while
 * JPEG is allowed a small difference per channel, measured by a shared helper. The later tests
 * cover files on disk and input that has to be refused, where the codec reports failure by an
 * empty or false result.
 */
#include "runtime/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestDir.h"
#include "runtime/Log.h"

using rt::BitmapData;
using rt::ImageCodec;

namespace {

BitmapData sample() {
    BitmapData b(64, 48, 0xff8fd3ff);           // sky
    b.fillRect({0, 24, 64, 24}, 0xff7ccf5a);    // grass
    b.fillRect({40, 4, 16, 16}, 0xffffcc33);    // sun
    return b;
}

// Takes the largest difference over blue, green and red (shifts 0, 8 and 16). Alpha is left out,
// so callers that care about it compare the top byte themselves. 0xff8fd3ff against 0xff8cd3f0
// differs by 15, 0 and 3, giving 15.
int channelDiff(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int s : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)));
    return worst;
}

TEST(BitmapDataTest, PixelsFillAndBounds) {
    BitmapData b(4, 3, 0x00000000);
    auto v = b.version();
    // Five rows from row 1 overrun the height of 3, so the fill has to be clipped to rows 1 and 2.
    // Columns 1 and 2 are covered, which leaves (3, 1) clear.
    b.fillRect({1, 1, 2, 5}, 0x80ff0000);
    EXPECT_GT(b.version(), v);
    EXPECT_EQ(b.getPixel32(1, 1), 0x80ff0000u);
    EXPECT_EQ(b.getPixel(2, 2), 0xff0000u);
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
    EXPECT_EQ(b.getPixel32(3, 1), 0u);
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    EXPECT_EQ(b.getPixel32(4, 0), 0u);
    b.setPixel32(9, 9, 0xffffffff);  // outside: ignored
    b.setPixel32(3, 2, 0xff123456);
    EXPECT_EQ(b.getPixel32(3, 2), 0xff123456u);
}

TEST(ImageCodecTest, PngRoundTripIsExactWithAlpha) {
    auto b = sample();
    // A partly transparent pixel makes the exact comparison strict: premultiplying 0x11 by alpha
    // 0x40 and dividing it back out in 8 bits would not return 0x11.
    b.setPixel32(0, 0, 0x40112233);
    auto png = ImageCodec::encodePng(b);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->substr(1, 3), "PNG");
    auto back = ImageCodec::decode(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), b.pixels());
}

TEST(ImageCodecTest, JpegRoundTripKeepsColoursAndQualityMatters) {
    auto b = sample();
    auto good = ImageCodec::encodeJpeg(b, 92);
    auto poor = ImageCodec::encodeJpeg(b, 10);
    ASSERT_TRUE(good && poor);
    // A JPEG stream starts with ff d8. Plain char may be signed, so without the cast 0xff could
    // compare as -1.
    EXPECT_EQ(static_cast<unsigned char>((*good)[0]), 0xff);
    EXPECT_EQ(static_cast<unsigned char>((*good)[1]), 0xd8);
    EXPECT_LT(poor->size(), good->size());
    auto back = ImageCodec::decode(*good);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 64);
    ASSERT_EQ(back->height(), 48);
    // One point each in the sky, the grass and the sun, away from the colour edges, where lossy
    // compression strays furthest.
    for (auto [x, y] : {std::pair{5, 5}, {10, 40}, {47, 11}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_LE(channelDiff(back->getPixel32(x, y), b.getPixel32(x, y)), 12);
        EXPECT_EQ(back->getPixel32(x, y) >> 24, 0xffu);
    }
}

TEST(ImageCodecTest, JpegFlattensTransparencyOverWhite) {
    BitmapData clear(16, 16, 0x00000000);
    auto jpg = ImageCodec::encodeJpeg(clear, 90);
    ASSERT_TRUE(jpg);
    auto back = ImageCodec::decode(*jpg);
    ASSERT_TRUE(back);
    // The source pixels are transparent black, so an encoder that merely dropped alpha would give
    // 0 here, a difference of 255.
    EXPECT_LE(channelDiff(back->getPixel32(8, 8), 0xffffffff), 3);
}

TEST(ImageCodecTest, FilesAndFailures) {
    rt::Log::setQuiet(true);
    kvtest::TestDir dir;
    auto b = sample();
    ASSERT_TRUE(ImageCodec::savePng(b, dir / "shot.png"));
    auto back = ImageCodec::loadFile(dir / "shot.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), b.pixels());
    ASSERT_TRUE(ImageCodec::saveJpeg(b, dir / "shot.jpg", 85));
    auto jpg = ImageCodec::loadFile(dir / "shot.jpg");
    ASSERT_TRUE(jpg);
    EXPECT_LE(channelDiff(jpg->getPixel32(5, 40), b.getPixel32(5, 40)), 12);
    EXPECT_FALSE(ImageCodec::saveJpeg(b, dir / "no/such/dir/x.jpg", 85));
    EXPECT_FALSE(ImageCodec::loadFile(dir / "none.png"));
    EXPECT_FALSE(ImageCodec::decode("definitely not an image"));
    EXPECT_FALSE(ImageCodec::decode(""));
    EXPECT_FALSE(ImageCodec::encodePng(BitmapData()));
    EXPECT_FALSE(ImageCodec::savePng(b, dir / "no/such/dir/x.png"));
}

}  // namespace

TEST(ImageCodecTest, OnlyPngAndJpegOfAShowableSizeAreDecoded) {
    rt::Log::setQuiet(true);
    auto png = ImageCodec::encodePng(sample());
    auto jpg = ImageCodec::encodeJpeg(sample(), 80);
    ASSERT_TRUE(png && jpg);
    EXPECT_TRUE(ImageCodec::decode(*png));
    EXPECT_TRUE(ImageCodec::decode(*jpg));
    // The same PNG with its header claiming 100000 x 100000 pixels: refused from the header.
    std::string huge = *png;
    // Width and height sit at offsets 16 and 20, after the 8-byte signature and the header chunk's
    // length and type. Both are big-endian: 00 01 86 a0 is 100000.
    for (int at : {16, 20}) {
        huge[at] = 0; huge[at + 1] = 0x01; huge[at + 2] = char(0x86); huge[at + 3] = char(0xa0);
    }
    EXPECT_FALSE(ImageCodec::decode(huge));
    // Formats the decoder could read but nothing of ours sends.
    EXPECT_FALSE(ImageCodec::decode("GIF89a\x01\x00\x01\x00\x00\x00\x00;"));
    EXPECT_FALSE(ImageCodec::decode(std::string("BM") + std::string(60, '\0')));
    EXPECT_FALSE(ImageCodec::decode("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>"));
    // Twenty bytes end just after the width, so the height is absent.
    EXPECT_FALSE(ImageCodec::decode(png->substr(0, 20)));  // cut inside the header
}
