#pragma once
// Pictures compared with stored references, so a picture that changes fails its test. A reference
// is the picture's thumbnail: the mean colour of each 16 x 16 cell, kept as a small PNG under
// tests/pictures/<name>.png (open it to see what the test expects). A cell may differ by a few
// levels (rounding in the drawing); a changed text, a moved or missing element, a wrong colour
// fail. When a change is meant, record the new references and look at them before committing:
//     KV_PICTURES_UPDATE=1 ctest --test-dir build -R <tests>
// (docs/testing.md, "Picture references"). A missing reference fails unless recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/Compositor.h"
#include "runtime/ImageCodec.h"
#include "runtime/Runtime.h"

#ifndef KV_PICTURES_DIR
#error "KV_PICTURES_DIR (tests/pictures) must be defined; tests/CMakeLists.txt does"
#endif

namespace kvsupport {

inline constexpr int kPictureCell = 16;
// A cell's channel may be this far off; the mean over all cells this far.
inline constexpr int kPictureCellTolerance = 12;
inline constexpr double kPictureMeanTolerance = 1.5;

// The mean colour of each cell (the last row and column of cells may be partial), opaque.
inline rt::BitmapData pictureThumbnail(const rt::BitmapData& p) {
    const int tw = (p.width() + kPictureCell - 1) / kPictureCell, th = (p.height() + kPictureCell - 1) / kPictureCell;
    rt::BitmapData t(tw, th, 0xff000000);
    for (int cy = 0; cy < th; ++cy)
        for (int cx = 0; cx < tw; ++cx) {
            std::uint64_t sum[3] = {0, 0, 0}, n = 0;
            for (int y = cy * kPictureCell; y < std::min(p.height(), (cy + 1) * kPictureCell); ++y)
                for (int x = cx * kPictureCell; x < std::min(p.width(), (cx + 1) * kPictureCell); ++x) {
                    const std::uint32_t v = p.pixels()[std::size_t(y) * std::size_t(p.width()) + std::size_t(x)];
                    sum[0] += (v >> 16) & 255;
                    sum[1] += (v >> 8) & 255;
                    sum[2] += v & 255;
                    ++n;
                }
            std::uint32_t argb = 0xff000000;
            for (int c = 0; c < 3; ++c) argb |= std::uint32_t((sum[c] + n / 2) / n) << (16 - 8 * c);
            t.setPixel32(cx, cy, argb);
        }
    return t;
}

// What differs between `picture` and the reference file `ref`, or nothing when it matches within
// the tolerance. With `record`, writes the picture's thumbnail as the reference instead.
inline std::optional<std::string> pictureProblem(const rt::BitmapData& picture, const std::filesystem::path& ref,
                                                 bool record) {
    if (picture.width() <= 0 || picture.height() <= 0) return "nothing was drawn";
    const rt::BitmapData got = pictureThumbnail(picture);
    if (record) {
        std::filesystem::create_directories(ref.parent_path());
        if (!rt::ImageCodec::savePng(got, ref.string())) return "cannot write " + ref.string();
        return std::nullopt;
    }
    const auto want = rt::ImageCodec::loadFile(ref.string());
    if (!want) return "no reference " + ref.string() + "; record it with KV_PICTURES_UPDATE=1 and look at it";
    if (want->width() != got.width() || want->height() != got.height())
        return "the picture's size changed from its reference " + ref.string();
    int worst = 0, worstX = 0, worstY = 0;
    double sum = 0;
    for (std::size_t i = 0; i < got.pixels().size(); ++i) {
        const std::uint32_t a = got.pixels()[i], b = want->pixels()[i];
        for (int s = 0; s < 24; s += 8) {
            const int d = std::abs(int((a >> s) & 255) - int((b >> s) & 255));
            sum += d;
            if (d > worst) {
                worst = d;
                worstX = int(i % std::size_t(got.width()));
                worstY = int(i / std::size_t(got.width()));
            }
        }
    }
    const double mean = sum / (3.0 * double(got.pixels().size()));
    if (worst <= kPictureCellTolerance && mean <= kPictureMeanTolerance) return std::nullopt;
    std::ostringstream why;
    why << "the picture differs from " << ref.string() << ": a channel off by " << worst << " in the cell at ("
        << worstX * kPictureCell << ", " << worstY * kPictureCell << "), mean " << mean
        << "; if the change is meant, record with KV_PICTURES_UPDATE=1 and look at the new reference";
    return why.str();
}

// Compares `picture` with its reference KV_PICTURES_DIR/<name>.png (name like "rank/login_1024x768"),
// or records it there when KV_PICTURES_UPDATE is set (and not 0).
inline void expectPicture(const rt::BitmapData& picture, const std::string& name) {
    const char* update = std::getenv("KV_PICTURES_UPDATE");
    const bool record = update && *update && std::string(update) != "0";
    const auto problem = pictureProblem(picture, std::filesystem::path(KV_PICTURES_DIR) / (name + ".png"), record);
    EXPECT_FALSE(problem) << "picture " << name << ": " << problem.value_or("");
}

// The runtime's stage as drawn now, compared with its reference; nothing when it does not draw.
inline void expectScreen(rt::Runtime& run, const std::string& name) {
    auto* c = run.compositor();
    if (!c) return;
    c->render();
    rt::BitmapData shown;
    ASSERT_TRUE(c->readPixels(shown));
    expectPicture(shown, name);
}

}  // namespace kvsupport
