// The small text-file facility: immediate writes, reads between frames, failure handlers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/TextFile.h"
#include "runtime/Runtime.h"

namespace fs = std::filesystem;

namespace {
// Each test gets its own directory tree, named after the process id and the test, so runs in
// parallel do not share files. The runtime sits in a pointer so that a test can drop it halfway.
struct Files : ::testing::Test {
    fs::path root;
    std::unique_ptr<rt::Runtime> runtime;
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("kv_core_file_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a tree left by an earlier run is cleared before the runtime
        // gets its paths.
        fs::remove_all(root);
        rt::Runtime::Options o;
        o.storageDir = (root / "storage").string();
        o.documentsDir = (root / "documents").string();
        runtime = std::make_unique<rt::Runtime>(o);
    }
    void TearDown() override {
        // The runtime goes before its directories are deleted. A test may already have dropped it;
        // resetting an empty pointer does nothing.
        runtime.reset();
        fs::remove_all(root);
    }
};
}  // namespace

TEST_F(Files, WrittenAtOnceInStorageAndReadBackBetweenFrames) {
    core::TextFile f("sprxx.sav");
    ASSERT_TRUE(f.save(R"({"showCount":2,"date":17})"));
    std::ifstream in(root / "storage" / "sprxx.sav");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"showCount":2,"date":17})");
    std::string got;
    f.load([&](const std::string& t) { got = t; }, [] { FAIL() << "the file is there"; });
    EXPECT_EQ(got, "") << "reads report between frames";
    runtime->runFrames(1);
    EXPECT_EQ(got, R"({"showCount":2,"date":17})");
}

TEST_F(Files, AMissingFileReportsFailureAndAHandlerMayStartTheNextRead) {
    core::TextFile f("rankuixx.sav");
    int failed = 0;
    std::string got;
    f.load({}, [&] {
        ++failed;
        f.save("again");
        f.load([&](const std::string& t) { got = t; });
    });
    // Two frames leave room for the failure report and then for the read started inside it.
    runtime->runFrames(2);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(got, "again");
}

TEST_F(Files, AWriteOutsideTheDirectoryOrWithoutARuntimeFails) {
    core::TextFile outside("../escape.sav");
    int failed = 0;
    EXPECT_FALSE(outside.save("x", [&] { ++failed; }));
    // No frame has run yet, so the failure handler was called from within save itself.
    EXPECT_EQ(failed, 1);
    // Seen from root/storage, "../escape.sav" would land directly in root.
    EXPECT_FALSE(fs::exists(root / "escape.sav"));
    runtime.reset();
    core::TextFile f("a.sav");
    EXPECT_FALSE(f.save("x", [&] { ++failed; }));
    f.load([](const std::string&) { FAIL(); }, [&] { ++failed; });
    // One failure from the outside path, one from the save and one from the load without a
    // runtime. That load has to report at once, as no frame can run any more.
    EXPECT_EQ(failed, 3);
}
