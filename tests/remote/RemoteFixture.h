// A headless runtime with the built art and temporary storage, and (on demand) the real
// kelvanto-rankd on a loopback ephemeral port serving a temporary static folder.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/GrownUpCheck.h"
#include "../rank/RankdProcess.h"
#include "core/Singletons.h"
#include "runtime/BitmapData.h"
#include "runtime/ImageCodec.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace remotetest {

namespace fs = std::filesystem;

// Creates missing folders and replaces an existing file. The stream is a temporary that closes at
// the end of the statement, so the bytes are written before a server or loader looks for them.
inline void spit(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A bright test picture of our own: diagonal bands of the palette with a sun disc.
inline std::string picturePng(int w, int h) {
    rt::BitmapData b(w, h);
    const std::uint32_t bands[] = {0xffff7a59, 0xffffcc33, 0xff7ccf5a, 0xff8fd3ff, 0xff9b7bff};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The disc sits a third across and halfway down, with a quarter of the shorter side as
            // its radius: for 400 x 300 that is (133, 150) and 75.
            const int dx = x - w / 3, dy = y - h / 2, r = std::min(w, h) / 4;
            // Bands are h / 6 wide along x + y, so 50 for a height of 300. The lower bound of 1
            // avoids a division by zero for pictures under 6 high.
            b.setPixel32(x, y, dx * dx + dy * dy < r * r ? 0xfffff3b0 : bands[((x + y) / std::max(1, h / 6)) % 5]);
        }
    return *rt::ImageCodec::encodePng(b);
}

class RemoteFixture : public ::testing::Test {
protected:
    fs::path root;
    std::unique_ptr<rt::Runtime> runtime;
    std::unique_ptr<ranktest::RankdProcess> server;
    std::vector<std::string> logLines;

    void SetUp() override {
        root = fs::temp_directory_path() / ("kv_remote_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "storage");
        fs::create_directories(root / "documents");
        fs::create_directories(root / "static");
        rt::Log::setQuiet(true);
    }
    void TearDown() override {
        core::Singletons::releaseAll();
        rt::Log::setSink({});
        runtime.reset();
        server.reset();
        rt::Log::setQuiet(false);
        fs::remove_all(root);
    }
    rt::Runtime& boot(const std::string& device = "android-tablet", int w = 1024, int h = 768) {
        // The shell's grown-up check is not part of this library's tests (it has its own): here it
        // lets every request through, as a grown-up who answers would. Set at each boot, because a
        // test may release every single instance between boots.
        core::GrownUpCheck::I().ask = [](std::function<void()> passed) { passed(); };
        rt::Runtime::Options o;
        o.screenWidth = w;
        o.screenHeight = h;
        o.assetDir = KV_TEST_GEN_DIR;
        o.storageDir = (root / "storage").string();
        o.documentsDir = (root / "documents").string();
        o.device = device;
        runtime = std::make_unique<rt::Runtime>(o);
        rt::Log::setSink([this](const std::string& l) { logLines.push_back(l); });
        return *runtime;
    }
    // Starts the server on the static folder as it is now.
    void serve() {
        spit(root / "rankd.conf", "argon2_ops = 1\nargon2_mem = 1048576\nlog = none\nstatic_dir = " +
                                      (root / "static").string() + "\n");
        server = std::make_unique<ranktest::RankdProcess>(
            KV_RANKD_PATH, root / "rank.db", std::vector<std::string>{"--config", (root / "rankd.conf").string()});
        ASSERT_GT(server->port(), 0);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server->port()) + "/static"; }
    // A house ad for one network and key group: index plus pictures.
    void houseAd(const std::string& network, const std::string& group, const std::string& link = "https://example.org/kv") {
        spit(root / "static" / "ads" / network / (group + ".json"),
             R"({"interstitial":{"image":"full.png","link":")" + link +
                 R"("},"banner":{"image":"banner.png","link":")" + link + R"("}})");
        spit(root / "static" / "ads" / network / "full.png", picturePng(400, 300));
        spit(root / "static" / "ads" / network / "banner.png", picturePng(320, 50));
    }
    template <class F>
    bool stepUntil(F done, int frames = 24 * 10) {
        for (int n = 0; n < frames && !done(); ++n) runtime->step();
        return done();
    }
    int logCount(const std::string& start) const {
        int n = 0;
        for (auto& l : logLines) n += l.rfind(start, 0) == 0;
        return n;
    }
};

}  // namespace remotetest
