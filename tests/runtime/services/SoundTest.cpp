#include "runtime/Sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "OggVorbis.h"
#include "TestDir.h"
#include "runtime/Clock.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

using rt::Sound;

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setQuiet(true);
        kvtest::writeWav(dir / "pop.wav", 200);
        kvtest::writeWav(dir / "loop.wav", 1000);
    }
    kvtest::TestDir dir;
};

// The pages an Ogg Vorbis file of `samples` samples at 44100 Hz starts and ends with (enough for
// reading its length; no audio in it).
std::string oggOf(std::uint64_t samples) {
    // Builds a page with a single segment, whose length is one byte, so the body may hold at most
    // 255 bytes. The granule position is written low byte first: 66150 is 0x10266 and becomes 66
    // 02 01 followed by zeros.
    auto page = [](std::uint64_t granule, const std::string& body) {
        std::string p = "OggS";
        p += '\0';
        p += '\x02';
        for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xff);
        p += std::string(12, '\0');  // serial, sequence, checksum
        p += '\x01';
        p += static_cast<char>(body.size());
        return p + body;
    };
    // The hex escape ends at the v, which is no hex digit, so this is the byte 1 followed by the
    // six letters.
    std::string id = "\x01vorbis";
    id += std::string(4, '\0');  // version
    id += '\x02';                  // channels
    // The explicit length keeps the two zero bytes, where a plain literal would end after ac. Read
    // low byte first, this is 0xac44.
    id += std::string("\x44\xac\x00\x00", 4);  // 44100
    // Stands for the bitrates, block sizes and framing byte, which fills the identification header
    // up to its 30 bytes.
    id += std::string(14, '\0');
    // The last page's granule position is the total sample count, which is all that the length
    // needs: 66150 / 44100 is 1.5 seconds.
    return page(0, id) + page(samples, "audio");
}

TEST_F(SoundTest, KnowsTheLengthOfOggAssetsWithoutAMixer) {
    kvtest::writeFile(dir / "tune.ogg", oggOf(44100 * 3 / 2));
    kvtest::writeFile(dir / "broken.ogg", "OggS but nothing else");
    Sound s(dir.path(), true);
    EXPECT_NEAR(s.durationMs("tune"), 1500, 0.01);
    // The right first four letters are not enough, a file whose length cannot be read does not
    // count as an asset.
    EXPECT_FALSE(s.hasAsset("broken"));
    int done = 0;
    s.play("tune", 2, 1, [&] { ++done; });
    // Two plays of 1500 ms end at 3000. The sound is still running one millisecond earlier and
    // completes at exactly that time.
    s.poll(2999);
    EXPECT_EQ(done, 0);
    s.poll(3000);
    EXPECT_EQ(done, 1);
}

// The rate the player checks before loading: from a WAV's format chunk or a Vorbis header.
TEST_F(SoundTest, ReadsTheRateOfWavAndOggFiles) {
    kvtest::writeFile(dir / "tune.ogg", oggOf(100));
    kvtest::writeFile(dir / "text.wav", "RIFF but not a sound");
    const std::pair<std::string, int> cases[] = {
        {"pop.wav", 22050}, {"tune.ogg", 44100}, {"text.wav", 0}, {"none.wav", 0}};
    for (auto& [file, rate] : cases) EXPECT_EQ(Sound::fileRate(dir / file), rate) << file;
}

TEST_F(SoundTest, KnowsAssetsAndTheirLength) {
    Sound s(dir.path(), true);
    EXPECT_TRUE(s.hasAsset("pop"));
    EXPECT_NEAR(s.durationMs("pop"), 200, 1);
    EXPECT_FALSE(s.hasAsset("nothing"));
    EXPECT_EQ(s.durationMs("nothing"), 0);
    EXPECT_FALSE(s.hasAsset("../services/pop"));
}

struct RepeatCase {
    int loops;
    double endsAt;
    friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.loops << " loops, ends at " << c.endsAt; }
};

class SoundRepeats : public SoundTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(SoundRepeats, CompletesAfterDurationTimesRepeats) {
    const auto c = GetParam();
    Sound s(dir.path(), true);
    double now = 1000;
    s.setTimeSource([&] { return now; });
    int done = 0;
    auto ch = s.play("pop", c.loops, 1, [&] { ++done; });
    ASSERT_NE(ch, 0);
    // Polls just before and just after the end, measured from the start at 1000. With three
    // repeats that is 1595 and 1601 around an end at 1600.
    s.poll(1000 + c.endsAt - 5);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(s.isPlaying(ch));
    s.poll(1000 + c.endsAt + 1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.isPlaying(ch));
    // A poll far in the future shows that a finished sound does not complete a second time.
    s.poll(1e9);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(s.history().size(), 1u);
    EXPECT_EQ(s.history()[0].startMs, 1000);
}

INSTANTIATE_TEST_SUITE_P(Loops, SoundRepeats,
                         ::testing::Values(RepeatCase{1, 200}, RepeatCase{3, 600}, RepeatCase{0, 200}));

TEST_F(SoundTest, EndlessNeverCompletesAndStopIsSilent) {
    Sound s(dir.path(), true);
    int done = 0;
    auto endless = s.play("loop", -1, 1, [&] { ++done; });
    auto once = s.play("pop", 1, 1, [&] { ++done; });
    s.poll(100);
    // Stopped at 100, before its end at 200, so the late poll that follows would expose a
    // completion that had survived the stop.
    s.stop(once);
    s.poll(1e7);
    EXPECT_TRUE(s.isPlaying(endless));
    EXPECT_FALSE(s.isPlaying(once));
    s.stop(endless);
    s.poll(2e7);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(s.playingNames().empty());
}

TEST_F(SoundTest, StopAllDropsEveryCompletion) {
    Sound s(dir.path(), true);
    int done = 0;
    for (int i = 0; i < 3; ++i) s.play("pop", 1, 1, [&] { ++done; });
    // One entry for each playing channel, so the same name appears three times.
    EXPECT_EQ(s.playingNames().size(), 3u);
    s.stopAll();
    s.poll(1e6);
    EXPECT_EQ(done, 0);
}

TEST_F(SoundTest, MissingAssetPlaysAndReportsNothing) {
    Sound s(dir.path(), true);
    int done = 0;
    // Channel 0 means that nothing was started. Such a play leaves no history entry either, and
    // its callback is never run.
    EXPECT_EQ(s.play("no_such_sound", 1, 1, [&] { ++done; }), 0);
    s.poll(1e6);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(s.history().empty());
}

// The browser fetches the sounds after the start: a name not found before they came is found after.
TEST_F(SoundTest, ASoundWhoseFileArrivesLaterPlaysAfterARescan) {
    Sound s(dir.path(), true);
    EXPECT_EQ(s.play("late", 1, 1), 0);
    kvtest::writeWav(dir / "late.wav", 300);
    EXPECT_EQ(s.play("late", 1, 1), 0);  // the miss is remembered until told
    s.rescan();
    EXPECT_NE(s.play("late", 1, 1), 0);
    EXPECT_NE(s.play("pop", 1, 1), 0);
}

TEST_F(SoundTest, VolumesAreClampedPerChannelAndMaster) {
    Sound s(dir.path(), true);
    auto a = s.play("loop", -1, 0.5f);
    auto b = s.play("loop", -1, 3.0f);
    EXPECT_FLOAT_EQ(s.volume(a), 0.5f);
    EXPECT_FLOAT_EQ(s.volume(b), 1.0f);
    s.setVolume(a, 0.25f);
    EXPECT_FLOAT_EQ(s.volume(a), 0.25f);
    s.setMasterVolume(-1);
    EXPECT_FLOAT_EQ(s.masterVolume(), 0.f);
    s.setMasterVolume(0.7f);
    EXPECT_FLOAT_EQ(s.masterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(s.volume(a), 0.25f);  // the channel keeps its own level under the master
    EXPECT_EQ(s.volume(0), 0.f);
}

TEST_F(SoundTest, SoundStartedInACompletionDoesNotFinishInTheSamePoll) {
    Sound s(dir.path(), true);
    double now = 0;
    s.setTimeSource([&] { return now; });
    std::vector<std::string> order;
    // The first sound is long over at 10000. The one started in its completion takes its start
    // from the time source, so it ends at 10200 and not at 400, and the same poll must leave it
    // running.
    s.play("pop", 1, 1, [&] {
        order.push_back("first");
        s.play("pop", 1, 1, [&] { order.push_back("second"); });
    });
    now = 10000;
    s.poll(now);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    now = 10300;
    s.poll(now);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SoundTest, CompletionMayStopAnotherChannel) {
    Sound s(dir.path(), true);
    int second = 0;
    Sound::Channel other = 0;
    // The channel is captured by reference because it is assigned only after this play. Both
    // sounds are due in the same poll, so stopping the second must also cancel a completion whose
    // time has already come.
    s.play("pop", 1, 1, [&] { s.stop(other); });
    other = s.play("pop", 1, 1, [&] { ++second; });
    s.poll(1000);
    EXPECT_EQ(second, 0);
}

TEST_F(SoundTest, WindowedRunWithoutARealDeviceKeepsBookkeeping) {
    // The dummy driver (set for every test) means no real device: the clock completes sounds.
    Sound s(dir.path(), false);
    EXPECT_FALSE(s.mixerOpen());
    int done = 0;
    s.play("pop", 2, 1, [&] { ++done; });
    s.poll(399);
    EXPECT_EQ(done, 0);
    s.poll(401);
    EXPECT_EQ(done, 1);
}

}  // namespace

namespace {

// Inside a runtime, plays start at the runtime's clock and complete in the frame that reaches
// start + duration x repeats.
TEST(SoundInRuntime, CompletesOnTheVirtualClock) {
    rt::Log::setQuiet(true);
    kvtest::TestDir dir;
    kvtest::writeWav(dir / "assets/sound/pop.wav", 200);
    rt::Runtime::Options o;
    o.assetDir = dir / "assets";
    o.storageDir = dir / "storage";
    o.documentsDir = dir / "docs";
    rt::Runtime runtime(o);
    runtime.runFor(100);
    const double start = runtime.clock().now();
    double doneAt = -1;
    runtime.sound().play("pop", 2, 1, [&] { doneAt = runtime.clock().now(); });
    EXPECT_EQ(runtime.sound().history().back().startMs, start);
    // Two repeats of 200 ms end at start + 400. This run stops short of that and the next one
    // passes it.
    runtime.runFor(350);  // whole frames: still short of start + 400
    EXPECT_LT(doneAt, 0);
    runtime.runFor(100);
    EXPECT_GE(doneAt, start + 400);
    // Completion belongs to the first frame that reaches the end, so it is less than one frame
    // late. The tiny extra term allows for floating-point rounding.
    EXPECT_LT(doneAt, start + 400 + rt::Runtime::FRAME_MS + 1e-6);
}

}  // namespace

namespace {

// The mixer path, on SDL's disk driver with no delay: the audio thread renders as fast as it can,
// so completions come from SDL_mixer itself without waiting on real time.
class MixerSound : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        saved_ = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    void TearDown() override {
        ::setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
    // Polls until `done`. The disk driver renders as fast as its thread is given the processor, so on
    // a loaded machine that can take many rounds: the bound is a generous time, only so that a broken
    // completion fails instead of hanging (the checks themselves never look at the time).
    template <class P>
    static void pollUntil(Sound& s, P done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            s.poll(0);
            std::this_thread::yield();
        }
    }
    std::string saved_;
};

TEST_F(MixerSound, CompletionComesFromTheMixerAndStopStaysSilent) {
    Sound s(dir.path(), false);
    if (!s.mixerOpen()) GTEST_SKIP() << "no disk audio driver in this SDL";
    int done = 0, stopped = 0;
    auto endless = s.play("pop", -1, 1, [&] { ++stopped; });
    auto twice = s.play("pop", 2, 0.5f, [&] { ++done; });
    ASSERT_NE(twice, 0);
    pollUntil(s, [&] { return done > 0; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.isPlaying(twice));
    EXPECT_TRUE(s.isPlaying(endless));
    s.stop(endless);
    // Keeps polling after the stop, in case the mixer reports the halted channel late.
    for (int i = 0; i < 1000; ++i) s.poll(0);
    EXPECT_EQ(stopped, 0);
    // Channels are reused after finishing: many short plays in a row all complete.
    int many = 0;
    // All 40 are started with no poll in between, so finished channels pile up until the loop
    // below collects them. A lost completion would use up the round limit and fail the count.
    for (int i = 0; i < 40; ++i) s.play("pop", 1, 1, [&] { ++many; });
    pollUntil(s, [&] { return many == 40; });
    EXPECT_EQ(many, 40);
}

// Music streams: a real Ogg Vorbis tone, read back from the disk driver's output.
TEST_F(MixerSound, MusicStreamsWithAFadeInAndOnlyTheLatestReports) {
    constexpr double kLevel = 0.5;
    soundgen::Audio tone;
    tone.ch.assign(2, std::vector<double>(Sound::kMixRate / 4));
    for (size_t i = 0; i < tone.frames(); ++i)
        tone.ch[0][i] = tone.ch[1][i] = kLevel * std::sin(2 * 3.14159265358979 * 441.0 * static_cast<double>(i) / Sound::kMixRate);
    ASSERT_TRUE(soundgen::OggVorbis::write(dir / "tone.ogg", tone, 0.5f));
    {
        Sound s(dir.path(), false);
        if (!s.mixerOpen()) GTEST_SKIP() << "no disk audio driver in this SDL";
        EXPECT_NEAR(s.durationMs("tone"), 250, 0.1);
        int twice = 0, first = 0, second = 0;
        s.play("tone", 2, 1, [&] { ++twice; });
        pollUntil(s, [&] { return twice > 0; });
        EXPECT_EQ(twice, 1);
        // One stream: a later music takes it over, and the one it replaced never reports.
        auto a = s.play("tone", -1, 1, [&] { ++first; });
        auto b = s.play("tone", 1, 1, [&] { ++second; });
        ASSERT_NE(a, 0);
        ASSERT_NE(b, 0);
        s.stop(a);  // no longer on the stream: b plays on
        pollUntil(s, [&] { return second > 0; });
        EXPECT_EQ(second, 1);
        EXPECT_EQ(first, 0);
    }
    std::ifstream in(dir / "out.raw", std::ios::binary);
    std::vector<std::int16_t> out;
    for (std::int16_t v; in.read(reinterpret_cast<char*>(&v), 2);) out.push_back(v);
    size_t start = 0;
    while (start < out.size() && std::abs(out[start]) < 16) ++start;
    ASSERT_LT(start + 8000, out.size());
    auto peak = [&](size_t from, size_t frames) {
        int m = 0;
        for (size_t i = from; i < from + 2 * frames; ++i) m = std::max(m, std::abs(int(out[i])));
        return m;
    };
    const int steady = peak(start + 2 * 4410, 1000);  // 100 ms in
    EXPECT_LT(peak(start, 5 * Sound::kMixRate / 1000), steady / 2) << "no fade-in over its first 5 ms";
    // The level is the file's under the mixer's headroom, nothing more.
    EXPECT_NEAR(steady, kLevel * 32767 * Sound::mixerVolume(1, 1) / 128.0, 0.08 * 32767 * kLevel);
}

}  // namespace
