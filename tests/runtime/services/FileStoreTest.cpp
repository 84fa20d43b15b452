/*
 * Runs FileStore against real directories inside a temporary tree, and InstanceLock against rivals
 * in the same process and in a forked one. The fixture puts the three store directories under one
 * root, so a test can compare what the store reports with what is on disk. Reads are asynchronous:
 * read() hands back a handle, poll() runs the callbacks, and a handle dropped before that cancels
 * its read, so tests hold their handles until poll() returns. The defaults test changes the
 * process environment while it runs.
 */
#include "runtime/FileStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestDir.h"
#include "runtime/Log.h"
#include "runtime/backend/InstanceLock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using rt::FileStore;
using Dir = rt::FileStore::Dir;

namespace {

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Log::setQuiet(true); }
    kvtest::TestDir root;
    // Must stay below root: members are built in declaration order, and this initializer uses
    // root's paths.
    FileStore files{root / "app", root / "storage", root / "docs"};
};

TEST_F(FileStoreTest, WriteThenReadBackInEveryWritableDir) {
    for (Dir d : {Dir::Storage, Dir::Documents}) {
        // The explicit length 10 keeps the embedded NUL; built from the bare literal, the string
        // would end after "save".
        std::string bytes("save\0data\n", 10);
        ASSERT_TRUE(files.write(d, "slot/1.dat", bytes));
        EXPECT_TRUE(files.exists(d, "slot/1.dat"));
        bool ok = false;
        EXPECT_EQ(files.readNow(d, "slot/1.dat", &ok), bytes);
        EXPECT_TRUE(ok);
        // Overwrites ten bytes with five, so a write that failed to shorten the file would leave a
        // visible tail.
        ASSERT_TRUE(files.write(d, "slot/1.dat", "again"));
        EXPECT_EQ(files.readNow(d, "slot/1.dat"), "again");
        EXPECT_TRUE(files.remove(d, "slot/1.dat"));
        EXPECT_FALSE(files.exists(d, "slot/1.dat"));
    }
    EXPECT_EQ(kvtest::readFile(root / "docs/slot/1.dat"), "");  // it really lives there and is gone
}

TEST_F(FileStoreTest, AppDirIsReadOnly) {
    // Written behind the store's back, since the store itself refuses to write to App.
    kvtest::writeFile(root / "app/data.txt", "shipped");
    std::string err;
    EXPECT_FALSE(files.write(Dir::App, "data.txt", "changed", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(files.remove(Dir::App, "data.txt"));
    EXPECT_EQ(files.readNow(Dir::App, "data.txt"), "shipped");
}

TEST_F(FileStoreTest, ReadsArriveOnPollInStartOrder) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(files.write(Dir::Storage, "f" + std::to_string(i), std::to_string(i)));
    std::vector<std::string> got;
    std::vector<FileStore::ReadHandle> handles;
    // The start order differs from both name order and creation order, so neither can pass for it.
    for (int i : {3, 0, 4, 1, 2})
        handles.push_back(files.read(Dir::Storage, "f" + std::to_string(i), [&](const std::string& b) { got.push_back(b); },
                                     [&](const std::string&) { got.push_back("fail"); }));
    // A failing read keeps its place in the queue. An empty error text would be recorded as "" and
    // break the comparison below.
    handles.push_back(files.read(Dir::Storage, "absent", [&](const std::string&) { got.push_back("ok?"); },
                                 [&](const std::string& e) { got.push_back(e.empty() ? "" : "fail"); }));
    EXPECT_TRUE(got.empty());  // never inside read()
    files.poll();
    EXPECT_EQ(got, (std::vector<std::string>{"3", "0", "4", "1", "2", "fail"}));
}

TEST_F(FileStoreTest, DroppedHandleNeverCallsBack) {
    ASSERT_TRUE(files.write(Dir::Storage, "a", "A"));
    int calls = 0;
    auto kept = files.read(Dir::Storage, "a", [&](const std::string&) { ++calls; }, [&](const std::string&) { ++calls; });
    // The returned handle is a temporary that dies at the end of this statement, before poll().
    // The weight of 100 tells the cases apart: 1 means only the kept read reported, 101 would mean
    // both did.
    files.read(Dir::Storage, "a", [&](const std::string&) { calls += 100; }, [&](const std::string&) { calls += 100; });
    files.poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(FileStoreTest, CallbackMayDropALaterRead) {
    ASSERT_TRUE(files.write(Dir::Storage, "a", "A"));
    // Declared ahead of both reads so that the first callback can capture it by reference; it is
    // filled before poll() runs that callback.
    FileStore::ReadHandle second;
    int calls = 0;
    auto first = files.read(Dir::Storage, "a", [&](const std::string&) { second.reset(); }, {});
    second = files.read(Dir::Storage, "a", [&](const std::string&) { ++calls; }, {});
    // Both reads are pending when this starts, so poll() has to notice that the second was
    // cancelled while it was already delivering.
    files.poll();
    EXPECT_EQ(calls, 0);
}

TEST_F(FileStoreTest, InterruptedWriteKeepsTheOldFile) {
    ASSERT_TRUE(files.write(Dir::Storage, "save.json", "{\"old\":1}"));
    std::string temp;
    // The hook runs between writing the temporary file and renaming it over the target. Returning
    // false ends the write there, which stands in for a crash at the worst moment.
    files.setBeforeRenameHook([&](const std::string& t) {
        temp = t;
        EXPECT_EQ(kvtest::readFile(t), "{\"new\":2}");  // the new bytes were complete before the cut
        return false;
    });
    EXPECT_FALSE(files.write(Dir::Storage, "save.json", "{\"new\":2}"));
    EXPECT_EQ(files.readNow(Dir::Storage, "save.json"), "{\"old\":1}");
    EXPECT_FALSE(temp.empty());
    // An empty function removes the hook; the cut-off attempt must not block the next write to the
    // same name.
    files.setBeforeRenameHook({});
    EXPECT_TRUE(files.write(Dir::Storage, "save.json", "{\"new\":3}"));
    EXPECT_EQ(files.readNow(Dir::Storage, "save.json"), "{\"new\":3}");
}

TEST_F(FileStoreTest, WriteIntoAnUnwritablePlaceFailsClearly) {
    kvtest::writeFile(root / "storage/blocker", "x");  // a file where a folder is needed
    std::string err;
    EXPECT_FALSE(files.write(Dir::Storage, "blocker/inner.txt", "y", &err));
    // The error has to name the offending path, not just report a failure.
    EXPECT_NE(err.find("blocker"), std::string::npos) << err;
}

TEST_F(FileStoreTest, PathsMustStayInsideTheirDir) {
    // Sits beside storage, one level up, where the escaping paths below would land.
    kvtest::writeFile(root / "secret.txt", "no");
    std::filesystem::create_directories(root / "storage");
    // The link points back to root, so "link/secret.txt" leaves the directory without any ".." in
    // it. Only a check that follows symlinks can refuse it.
    std::filesystem::create_symlink(root.path(), root / "storage/link");
    // Covers climbing out, absolute paths, paths that name a folder or nothing, backslashes, the
    // symlink, and a NUL that would cut the name to "a" in a C call.
    for (const std::string& bad : std::vector<std::string>{"../secret.txt", "/etc/passwd", "a/../../secret.txt", "", "sub/", ".", "a\\..\\b",
                            "link/secret.txt", std::string("a\0b", 3)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(files.resolve(Dir::Storage, bad), "");
        EXPECT_FALSE(files.write(Dir::Storage, bad, "x"));
        EXPECT_FALSE(files.exists(Dir::Storage, bad));
        std::string error;
        auto h = files.read(Dir::Storage, bad, [](const std::string&) { ADD_FAILURE(); },
                            [&](const std::string& e) { error = e; });
        // A bad path is reported like any other failed read, through the error callback on poll(),
        // so h has to live until here.
        files.poll();
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(kvtest::readFile(root / "secret.txt"), "no");
    // "." segments are dropped, and the file need not exist for resolve() to name it.
    EXPECT_EQ(files.resolve(Dir::Storage, "a/./b.txt"), root / "storage/a/b.txt");
}

TEST(FileStoreDefaults, XdgDataHomeAndFallback) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards old serves only as
    // a flag for whether the variable was set.
    std::string saved = old ? old : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(FileStore::defaultDir(Dir::Storage), "/data/home/kelvanto/storage");
    EXPECT_EQ(FileStore::defaultDir(Dir::Documents), "/data/home/kelvanto/documents");
    // An empty directory argument selects the default for that directory; a non-empty one is used
    // as given.
    FileStore f("/app", "", "/mine");
    EXPECT_EQ(f.directory(Dir::Storage), "/data/home/kelvanto/storage");
    EXPECT_EQ(f.directory(Dir::Documents), "/mine");
    ::setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    ::setenv("HOME", "/home/kid", 1);
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored, so the path comes from HOME
    // instead.
    EXPECT_EQ(FileStore::defaultDir(Dir::Storage), "/home/kid/.local/share/kelvanto/storage");
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace

namespace {

TEST_F(FileStoreTest, MoveAsideReplacesTheOlderCopyWhateverIsInThePlace) {
    ASSERT_TRUE(files.write(Dir::Documents, "a/v1.sav", "first"));
    ASSERT_TRUE(files.moveAside(Dir::Documents, "a/v1.sav", "a/v1.sav.bad"));
    EXPECT_FALSE(files.exists(Dir::Documents, "a/v1.sav"));
    EXPECT_EQ(files.readNow(Dir::Documents, "a/v1.sav.bad"), "first");
    // A folder standing in the file's place goes aside too, over the older regular copy.
    const std::filesystem::path docs = root / "docs";
    // Makes v1.sav itself a folder. A bare POSIX rename refuses to put a directory over a regular
    // file, so moveAside has to deal with the older copy first.
    std::filesystem::create_directories(docs / "a" / "v1.sav" / "inner");
    ASSERT_TRUE(files.moveAside(Dir::Documents, "a/v1.sav", "a/v1.sav.bad"));
    EXPECT_TRUE(std::filesystem::is_directory(docs / "a" / "v1.sav.bad" / "inner"));
    std::string why;
    // The previous call moved the source away. A missing source gets its own constant, so a caller
    // can tell it from a real failure.
    EXPECT_FALSE(files.moveAside(Dir::Documents, "a/v1.sav", "a/v1.sav.bad", &why));
    EXPECT_EQ(why, FileStore::NO_SUCH_FILE);
    // The path rules and the read-only App directory bind moveAside just as they bind write and
    // remove.
    EXPECT_FALSE(files.moveAside(Dir::Documents, "../x", "a/y", &why));
    EXPECT_FALSE(files.moveAside(Dir::App, "a", "b"));
}

// The lock one running app holds on its storage folder.
TEST(InstanceLock, OneHolderPerFolderUntilItGoesOrDies) {
    kvtest::TestDir root;
    std::filesystem::create_directories(root.path());
    {
        rt::InstanceLock first(root.path());
        ASSERT_TRUE(first.acquired());
        // The rival lives in the same process, so the lock cannot be one that the process owns as
        // a whole: classic fcntl record locks would let this second holder in.
        rt::InstanceLock second(root.path());
        EXPECT_FALSE(second.acquired());
        EXPECT_EQ(second.why(), "held by another process");
    }
    rt::InstanceLock again(root.path());
    EXPECT_TRUE(again.acquired()) << "released with its holder";
}

TEST(InstanceLock, TheKernelReleasesTheLockOfAKilledHolder) {
    kvtest::TestDir root;
    std::filesystem::create_directories(root.path());
    // The pipe tells the parent when the child has tried for the lock; without it the parent could
    // test the folder too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rt::InstanceLock held(root.path());
        const char c = held.acquired() ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        // The child must never return into the test runner. SIGKILL also skips destructors, so
        // only the kernel can release this lock.
        for (;;) ::pause();  // until killed
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_FALSE(rt::InstanceLock(root.path()).acquired());
    ::kill(child, SIGKILL);
    // kill() returns before the child is gone. Waiting for it makes sure its descriptors are
    // closed before the lock is tried again.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(rt::InstanceLock(root.path()).acquired());
}

}  // namespace
