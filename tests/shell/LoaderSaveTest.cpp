// Encrypted text loaders and the save files on a running runtime.
#include "ShellFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "remote/manager/AdvertisementManager.h"
#include "remote/manager/DelayClickManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "shell/event/MyEvent.h"
#include "shell/event/MyEventDispatcher.h"
#include "shell/kest/myTools/LoadWord.h"
#include "shell/kest/myTools/LoadXML.h"
#include "shell/manager/SaveLoadGameManager.h"
#include "shell/manager/SaveLoadManager.h"
#include "shell/manager/ServiceLinks.h"
#include "shell/mobileTool/file/MobileSaveLoad.h"
#include "shell/vo/GameVO.h"
#include "shell/vo/SaveRecordVO.h"

using namespace shell;
using namespace shelltest;

namespace {
// Every test here gets a started runtime on fresh folders. Loads answer through callbacks while
// frames run, so a test starts a load, runs a frame or two and then checks.
class Files : public ShellFixture {
protected:
    // The base class must come first: it creates the folders and data files that boot() points the
    // runtime at. boot() also starts collecting the log lines that logged() searches.
    void SetUp() override {
        ShellFixture::SetUp();
        boot();
    }
    fs::path mainSave() const { return root / "documents" / "xxgame" / "zav1" / "v1.sav"; }
};
}  // namespace

// Five loaders are started together and answer in one frame. The callbacks write to locals by
// reference, so the frame has to run inside this test.
TEST_F(Files, LoadersDecryptOrTakeTextAsReadAndHandTheParamBack) {
    spit(root / "app" / "plain.xml", "<r a=\"1\"/>");
    // The same DES file serves twice: with its key it gives "<d/>", and without a key its
    // encrypted text is taken as read and fails as XML.
    spit(root / "app" / "des.txt", *rt::Cipher::encrypt(rt::Cipher::Algo::DES, "<d/>", "20397146"));
    spit(root / "app" / "junk.txt", "%%% not base64");
    std::string gotXml, gotDes, failed;
    int param = 0;
    // The trailing 7 is the caller's own datum. It comes back as std::any and must be cast to the
    // exact type passed in, here int.
    LoadXML plain("plain.xml", [&](const pugi::xml_document& x, const std::any& p) {
        gotXml = x.document_element().name();
        param = std::any_cast<int>(p);
    }, {}, 7);
    LoadWord des("des.txt", [&](const std::string& t, const std::any&) { gotDes = t; }, {}, {}, "20397146", "des");
    LoadXML junk("junk.txt", {}, [&](const std::string& url) { failed += url + ";"; }, {}, "gnu_orchard_lamp_sky_738");
    LoadXML notXml("des.txt", {}, [&](const std::string& url) { failed += url + ";"; });  // no key: text is not XML
    LoadWord missing("nope.word", {}, [&](const std::string& url) { failed += url + ";"; });
    // Nothing is delivered during construction, so a caller can finish its own set-up before the
    // callback comes.
    EXPECT_FALSE(plain.done());
    runtime->runFrames(1);
    EXPECT_EQ(gotXml, "r");
    EXPECT_EQ(param, 7);
    EXPECT_EQ(gotDes, "<d/>");
    // Failures arrive in the order in which the loaders were created, each with the address it was
    // given.
    EXPECT_EQ(failed, "junk.txt;des.txt;nope.word;");
    // A loader counts as done after a failure as well as after a success.
    EXPECT_TRUE(plain.done() && missing.done());
}

// Follows one text from memory to the file and back, first within the same app state and then into
// a new one.
TEST_F(Files, GameTextsRoundTripThroughTheSaveFileAtomically) {
    auto& games = SaveLoadGameManager::I();
    int none = 0;
    // The second callback takes the "nothing stored" answer, with an empty text. It is called
    // before load() returns, so no frame is needed.
    games.load(1, 3, [](const SaveLoadGameManager::Text&) { FAIL() << "nothing stored yet"; },
               [&](const SaveLoadGameManager::Text& t) { none += !t; });
    EXPECT_EQ(none, 1);
    int saved = 0;
    games.save(1, 3, "a_b", [&] { ++saved; });
    EXPECT_EQ(saved, 1);
    auto record = SaveRecordVO::decode(slurp(mainSave()));
    ASSERT_TRUE(record);
    // An entry is type, game id and text joined by underscores. The text may hold underscores too:
    // "1_3_a_b" is type 1, game 3, text "a_b", so only the first two separate.
    EXPECT_EQ(record->gameData, std::vector<std::string>{"1_3_a_b"});
    // Without reaction times the member is left out instead of being written as an empty list.
    EXPECT_FALSE(record->clickData);
    // Only the file itself is left: the write went through a temporary file and a rename.
    int files = 0;
    for (auto& e : fs::directory_iterator(mainSave().parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    SaveLoadGameManager::Text got;
    games.load(1, 3, [&](const SaveLoadGameManager::Text& t) { got = t; });
    EXPECT_EQ(got, "a_b");
    // got still holds "a_b" from the call before, so the callback must run and hand over an empty
    // text for the check below to pass.
    games.load(1, 4, [&](const SaveLoadGameManager::Text& t) { got = t; });
    EXPECT_FALSE(got) << "a game of a stored type without a text of its own gets none";

    // Read back into a fresh app state; reaction times come along when there are any.
    remote::DelayClickManager::I().data = {300, 450};
    SaveLoadManager::I().save();
    // Drops all state in memory, so what follows can only come from the file. The games reference
    // is dead from here on, which is why the manager is fetched again below.
    core::Singletons::releaseAll();
    bool done = false;
    SaveLoadManager::I().load([&] { done = true; });
    runtime->runFrames(1);
    ASSERT_TRUE(done);
    EXPECT_EQ((*SaveLoadGameManager::I().dict)[1][3], "a_b");
    EXPECT_EQ(remote::DelayClickManager::I().data, (std::vector<int>{300, 450}));
    EXPECT_TRUE(logged("读取存档成功:sl 1"));
}

// A record without click data means "not stored", not "none": the 999 put in memory beforehand has
// to survive the load.
TEST_F(Files, ASaveWithoutClicksLeavesTheRecordedTimesAlone) {
    SaveRecordVO r;
    r.gameData = {"1_2_x"};
    spit(mainSave(), r.encode());
    remote::DelayClickManager::I().data = {999};
    SaveLoadManager::I().load([] {});
    runtime->runFrames(1);
    EXPECT_EQ(remote::DelayClickManager::I().data, std::vector<int>{999});
}

TEST_F(Files, AFailedWriteIsPrintedAndTheStateStays) {
    fs::create_directories(mainSave());  // directories where the file and its private copy should go
    // With a folder in both places neither the documents file nor its copy in storage can be
    // written, so the save has nowhere left to go.
    fs::create_directories(root / "storage" / "xxgame" / "zav1" / "v1.sav");
    SaveLoadGameManager::I().save(1, 1, "kept");
    EXPECT_TRUE(logged("保存失败:sl 1"));
    // The text enters the dictionary whether or not the write succeeds, so a later save can still
    // store it.
    EXPECT_EQ((*SaveLoadGameManager::I().dict)[1][1], "kept");
}

// The flag picks the folder: false is documents, true is storage. The same relative path can
// therefore be used in both without a clash.
TEST_F(Files, FilesLiveInTheirDirectoriesAndHandBackTheExtraDatum) {
    MobileSaveLoad docs("a/b.sav", false), app("a/b.sav", true);
    EXPECT_EQ(docs.dir(), rt::FileStore::Dir::Documents);
    EXPECT_EQ(app.dir(), rt::FileStore::Dir::Storage);
    EXPECT_NE(docs.url().find("documents"), std::string::npos);
    std::string read;
    std::any ex;
    // Saving answers at once through its result, while the load below needs a frame.
    ASSERT_TRUE(app.save("文本", {}, 5));
    app.load([&](const std::string& t, const std::any& e) {
        read = t;
        ex = e;
    }, {}, 6);
    runtime->runFrames(1);
    EXPECT_EQ(read, "文本");
    // The datum belongs to the call: the load hands back its own 6, not the 5 given to the save.
    EXPECT_EQ(std::any_cast<int>(ex), 6);
}

TEST_F(Files, ReactionTimesAreSampledWithinLimitsKeptElevenAndSaved) {
    // Connects the sample notification to the save manager. Without it the samples would stay in
    // memory and the file check at the end would fail.
    ServiceLinks::connect();  // as the entry object does at start
    auto& d = remote::DelayClickManager::I();
    // With no samples the delay is the default of 1000 ms, and it stays so until there are five.
    EXPECT_EQ(d.delay(), 1000);
    // Time passes in whole frames on the virtual clock, so a sample is never shorter than ms but
    // may be up to a frame longer.
    auto sample = [&](double ms) {
        d.start();
        runUntil(runtime->clock().now() + ms);
        d.stop();
    };
    sample(20);    // too quick to be a reaction
    sample(6000);  // too slow
    EXPECT_TRUE(d.data.empty());
    for (int i = 0; i < 4; ++i) sample(400);
    EXPECT_EQ(d.delay(), 1000) << "fewer than five samples";
    sample(900);
    EXPECT_EQ(d.data.size(), 5u);
    // The delay is the mean of the samples: (4 * 400 + 900) / 5 = 500.
    EXPECT_NEAR(d.delay(), (4 * 400 + 900) / 5, 45);  // whole frames round each sample up
    for (int i = 0; i < 10; ++i) sample(500);
    // 5 samples and 10 more make 15, of which 11 are kept.
    EXPECT_EQ(d.data.size(), 11u);
    // The test never calls save itself: each accepted sample triggers a write, so the file already
    // matches the list in memory.
    auto record = SaveRecordVO::decode(slurp(mainSave()));
    ASSERT_TRUE(record && record->clickData);
    EXPECT_EQ(*record->clickData, d.data);
}

// Follows a save through three steps: it falls back to storage, is found there at the next start,
// and moves back once documents can be written.
TEST_F(Files, UnusableDocumentsKeepTheSaveInPrivateStorageUnderItsOwnName) {
    // The documents folder cannot be created: a file stands where its "xxgame" folder belongs.
    spit(root / "documents" / "xxgame", "in the way");
    SaveLoadGameManager::I().save(1, 5, "level=4");
    // Reaching the private copy counts as a successful save, so no failure is logged.
    EXPECT_FALSE(loggedPrefix("保存失败:sl"));
    const fs::path copy = root / "storage" / "xxgame" / "zav1" / "v1.sav";
    ASSERT_TRUE(fs::is_regular_file(copy));
    EXPECT_FALSE(fs::exists(root / "storage" / "kelvanto.txt")) << "the other fallback file is never written";

    // The next start finds it.
    core::Singletons::releaseAll();
    bool done = false;
    SaveLoadManager::I().load([&] { done = true; });
    runtime->runFrames(1);
    ASSERT_TRUE(done);
    EXPECT_EQ((*SaveLoadGameManager::I().dict)[1][5], "level=4");

    // Documents usable again: the save goes there and the private copy, now stale, goes.
    fs::remove(root / "documents" / "xxgame");
    SaveLoadGameManager::I().save(1, 5, "level=5");
    EXPECT_TRUE(fs::is_regular_file(mainSave()));
    // The copy still holds level=4. Left beside the newer level=5 it could later be taken for the
    // current save.
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(Files, OnlySmallRegularFilesAreReadAndLeftOverTemporariesAreSwept) {
    // A named pipe in place of the save must not block start-up; an oversized save is unreadable.
    fs::create_directories(mainSave().parent_path());
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. The file
    // type has to be checked before the open.
    ASSERT_EQ(::mkfifo(mainSave().c_str(), 0644), 0);
    {
        // The inner block closes the stream, so the full size is on disk before the load. One byte
        // over MAX_BYTES is the smallest size that must be refused.
        std::ofstream big(root / "storage" / "kelvanto.txt", std::ios::binary);
        big << std::string(core::TextFile::MAX_BYTES + 1, 'A');
    }
    // A write killed before its rename (an impossible pid: no such process), and one of ours.
    spit(root / "storage" / "rankuixx.sav.tmp-999999999-3", "half");
    // A temporary file with the id of a running process may belong to a write still in progress,
    // so the sweep must leave it alone.
    spit(mainSave().parent_path() / ("x.sav.tmp-" + std::to_string(::getpid()) + "-1"), "mine");
    bool done = false;
    SaveLoadManager::I().load([&] { done = true; });
    // One frame for the main file and one for the fallback, which is only tried after the main
    // file has failed.
    runtime->runFrames(2);
    EXPECT_TRUE(done);
    // In the log "sl 1" is the main save and "sl 11" the fallback, each with the reason for its
    // failure.
    EXPECT_TRUE(logged("载入存档失败:sl 1 (cannot read documents/xxgame/zav1/v1.sav: not a regular file)"));
    EXPECT_TRUE(loggedPrefix("载入存档失败:sl 11 (cannot read storage/kelvanto.txt: too large"));
    EXPECT_FALSE(fs::exists(root / "storage" / "rankuixx.sav.tmp-999999999-3"));
    EXPECT_TRUE(fs::exists(mainSave().parent_path() / ("x.sav.tmp-" + std::to_string(::getpid()) + "-1")));
}

// The load still calls back when neither file exists; start-up waits for that call.
TEST_F(Files, AFirstStartWithoutASaveIsNotAnError) {
    bool done = false;
    SaveLoadManager::I().load([&] { done = true; });
    runtime->runFrames(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(logged("载入存档失败:sl 1 (no such file)"));
    EXPECT_FALSE(loggedPrefix("FileStore:")) << "a missing save is an answer, not a file fault";
}

TEST_F(Files, RemoteNotificationsReachTheShellOnlyOnceWiredAtStart) {
    std::string seen;
    auto& bus = MyEventDispatcher::I();
    bus.addEventListener(MyEvent::TAVREL_PARAMS_UPDATE, [&](MyEvent&) { seen += "params;"; });
    bus.addEventListener(MyEvent::ADS_INITED, [&](MyEvent&) { seen += "ads;"; });
    auto& d = remote::DelayClickManager::I();
    // All three hooks start empty, and calling an empty std::function throws. connect() must run
    // before anything invokes them directly, as this test does below.
    EXPECT_FALSE(d.onSample || remote::RemoteParamsManager::I().onParamsUpdate || remote::AdvertisementManager::I().onInited)
        << "the remote library does not reach the shell by itself";
    d.start();
    runUntil(runtime->clock().now() + 300);
    d.stop();
    // The sample is recorded without the hook; only the save depends on it.
    EXPECT_EQ(d.data.size(), 1u);
    EXPECT_FALSE(fs::exists(mainSave())) << "no save before the shell wired it";

    ServiceLinks::connect();
    remote::RemoteParamsManager::I().onParamsUpdate();
    remote::AdvertisementManager::I().onInited();
    EXPECT_EQ(seen, "params;ads;");
    d.start();
    runUntil(runtime->clock().now() + 300);
    d.stop();
    // The second sample writes the whole list, so the one taken before the hooks were connected
    // reaches the file too.
    auto record = SaveRecordVO::decode(slurp(mainSave()));
    ASSERT_TRUE(record && record->clickData);
    EXPECT_EQ(*record->clickData, d.data);
}

// The check comes after decryption and covers plain files as well: one bad file of each kind, and
// a good one to compare with.
TEST_F(Files, TextThatIsNotUtf8FailsToLoadEvenWhenItDecrypts) {
    const std::string key = "gnu_orchard_lamp_sky_738";
    spit(root / "app" / "raw.xml", "<games><app appName=\"\xff\xfe\"/></games>");
    // The bytes C0 AF are an overlong form of the slash, which UTF-8 forbids. The file decrypts
    // correctly, so only the text check can refuse it.
    spit(root / "app" / "raw.word", *rt::Cipher::encrypt(rt::Cipher::Algo::AES, "<c name=\"\xc0\xaf\"/>", key));
    spit(root / "app" / "good.word", *rt::Cipher::encrypt(rt::Cipher::Algo::AES, "<c name=\"开心\"/>", key));
    std::string failed, loaded;
    LoadXML plain("raw.xml", {}, [&](const std::string& url) { failed += url + ";"; });
    LoadXML bad("raw.word", {}, [&](const std::string& url) { failed += url + ";"; }, {}, key, "aes");
    // Same key and cipher as raw.word, so the difference in outcome comes from the bytes alone.
    LoadXML good("good.word", [&](const pugi::xml_document& x, const std::any&) {
        loaded = x.document_element().attribute("name").value();
    }, [&](const std::string& url) { failed += url + ";"; }, {}, key, "aes");
    runtime->runFrames(1);
    EXPECT_EQ(failed, "raw.xml;raw.word;");
    EXPECT_EQ(loaded, "开心");
}

// Each case puts something unreadable in place of the save, loads it and then saves twice. The
// first save moves the unreadable thing aside, and the second must leave that copy alone.
TEST_F(Files, AnUnreadableSaveIsKeptAsBadBeforeTheNextWriteReplacesIt) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string content;  // what the .bad copy must hold ("" for a folder or a pipe)
    };
    const Case cases[] = {
        {"damaged: not Base64", [](const fs::path& p) { spit(p, "%%% not base64 %%%"); }, "%%% not base64 %%%"},
        {"damaged: a member of the wrong type",
         [](const fs::path& p) { spit(p, rt::Base64::encode(R"({"gameData":5})")); },
         rt::Base64::encode(R"({"gameData":5})")},
        {"wrong type: a folder in its place", [](const fs::path& p) { fs::create_directories(p / "x"); }, ""},
        {"wrong type: a named pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, ""},
    };
    const fs::path bad = mainSave().string() + ".bad";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The manager remembers that its last load failed, so each case needs new singletons.
        core::Singletons::releaseAll();
        logLines.clear();
        // The case before may have left a folder or pipe as the .bad copy, which the plain file
        // write below could not replace.
        fs::remove_all(mainSave().parent_path());
        fs::create_directories(mainSave().parent_path());
        spit(bad, "an older copy");
        c.make(mainSave());
        bool done = false;
        SaveLoadManager::I().load([&] { done = true; });
        runtime->runFrames(2);
        ASSERT_TRUE(done);
        EXPECT_TRUE(loggedPrefix("载入存档失败:sl 1 ("));
        EXPECT_EQ(slurp(bad), "an older copy") << "nothing moves before a write";

        SaveLoadGameManager::I().save(1, 2, "after");
        EXPECT_TRUE(logged("save: the unreadable xxgame/zav1/v1.sav is kept as xxgame/zav1/v1.sav.bad"));
        if (!c.content.empty()) {
            EXPECT_EQ(slurp(bad), c.content);
        }
        else EXPECT_FALSE(fs::is_regular_file(bad)) << "the folder or pipe itself went aside";
        auto record = SaveRecordVO::decode(slurp(mainSave()));
        ASSERT_TRUE(record);
        // Only the new text is stored: nothing is salvaged from a save that could not be read.
        EXPECT_EQ(record->gameData, std::vector<std::string>{"1_2_after"});

        // Later writes replace the main save only.
        SaveLoadGameManager::I().save(1, 2, "again");
        // By now the main file is a good one. Moving it aside again would destroy the only copy of
        // the player's damaged save.
        if (!c.content.empty()) {
            EXPECT_EQ(slurp(bad), c.content);
        }
    }

    // A save that is simply not there yet leaves no .bad behind.
    core::Singletons::releaseAll();
    logLines.clear();
    fs::remove_all(mainSave().parent_path());
    SaveLoadManager::I().load([] {});
    runtime->runFrames(2);
    SaveLoadGameManager::I().save(1, 2, "first");
    // The folder was emptied just before, so a .bad file here could only come from this load and
    // save.
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_FALSE(loggedPrefix("save: the unreadable"));
}

TEST_F(Files, ARecordWithBadEntriesIsAppliedInPartAndTheLogNamesWhatWentMissing) {
    // Written as raw JSON because the entries are deliberately wrong: "no-type" lacks the
    // type_id_text form, 7 is not a string, -5 is negative and "450" is a string, not a number.
    spit(mainSave(), rt::Base64::encode(R"({"gameData":["1_2_ok","no-type",7,"1_3_x_y"],"version":"v9",)"
                                        R"("clickData":[300,-5,"450",600]})"));
    SaveLoadManager::I().load([] {});
    runtime->runFrames(2);
    // The indexes count from zero in the stored lists, bad entries included.
    EXPECT_TRUE(logged("save: sl 1 applied without its bad entries gameData[1], gameData[2], clickData[1], clickData[2]"));
    EXPECT_EQ((*SaveLoadGameManager::I().dict)[1][2], "ok");
    EXPECT_EQ((*SaveLoadGameManager::I().dict)[1][3], "x_y");
    // The good values keep their order, and the string "450" is dropped, not converted.
    EXPECT_EQ(remote::DelayClickManager::I().data, (std::vector<int>{300, 600}));
    EXPECT_EQ(GameVO::I().version, std::optional<std::string>("v9"));
    // A record applied in part is not a damaged file: nothing is moved aside at the next write.
    SaveLoadGameManager::I().save(1, 2, "ok2");
    EXPECT_FALSE(fs::exists(mainSave().string() + ".bad"));
}
