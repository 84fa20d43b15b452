#pragma once
// Picture tests against stored references: a drawn picture must match its reference PNG within a
// small tolerance (font hinting and rounding may move an edge; a changed picture moves much more).
// A missing reference fails; with KV_UPDATE_REFS=1 in the environment the picture is written as
// the new reference instead (look at it before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/ImageCodec.h"

namespace kvsupport {

struct PictureTolerance {
    int channel = 40;           // a channel differing by more than this marks the pixel as changed
    double changedShare = 0.003; // at most this share of pixels may change
};

inline ::testing::AssertionResult matchesReference(const rt::BitmapData& pic, const std::filesystem::path& ref,
                                                   PictureTolerance tol = {}) {
    const char* update = std::getenv("KV_UPDATE_REFS");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(ref.parent_path());
        if (!rt::ImageCodec::savePng(pic, ref.string())) return ::testing::AssertionFailure() << "cannot write " << ref;
        return ::testing::AssertionSuccess() << "wrote " << ref;
    }
    auto want = rt::ImageCodec::loadFile(ref.string());
    if (!want) return ::testing::AssertionFailure() << "no reference picture " << ref << " (KV_UPDATE_REFS=1 writes it)";
    if (want->width() != pic.width() || want->height() != pic.height())
        return ::testing::AssertionFailure() << "size " << pic.width() << "x" << pic.height() << ", reference "
                                             << want->width() << "x" << want->height();
    long changed = 0;
    const auto& a = pic.pixels();
    const auto& b = want->pixels();
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff);
            if (d > tol.channel || d < -tol.channel) {
                ++changed;
                break;
            }
        }
    }
    const double share = a.empty() ? 0 : static_cast<double>(changed) / static_cast<double>(a.size());
    if (share > tol.changedShare) {
        auto failed = ref;
        failed.replace_extension(".actual.png");
        rt::ImageCodec::savePng(pic, (std::filesystem::temp_directory_path() / failed.filename()).string());
        return ::testing::AssertionFailure() << changed << " pixels (" << share * 100 << "%) differ from " << ref
                                             << "; the picture is in " << std::filesystem::temp_directory_path();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kvsupport
