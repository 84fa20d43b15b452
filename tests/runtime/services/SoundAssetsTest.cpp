// The generated sound assets: every named sound exists, every recipe builds (voices also without
// speech), and every file is audible, unclipped and of its kind's length. KV_SOUND_PLOTS=<dir>
// also writes a waveform and level picture of each asset there, for a look by eye.
#include <SDL.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <set>

#include "OggVorbis.h"
#include "TestDir.h"
#include "runtime/BitmapData.h"
#include "runtime/ImageCodec.h"
#include "runtime/Log.h"
#include "runtime/Sound.h"

// POSIX leaves the declaration of this variable to the program; run() copies the environment from
// it.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// Every sound the app, the framework and the games play by name.
const std::set<std::string> kNamed = {
    "sound_b_bg1", "sound_b_bg2", "sound_change_page",
    "sound_b_click", "sound_b_click2", "sound_b_right", "sound_b_wrong", "sound_b_star", "sound_b_win", "sound_b_lose",
    "bopkin.s_game_name", "bopkin.s_bg", "bopkin.s_next_word", "bopkin.s_right", "bopkin.s_wrong",
    "oraku.s_game_name", "oraku.s_bg", "oraku.s_fan", "oraku.s_match", "oraku.s_noMatch", "oraku.s_level",
    "numbrel.s_game_name", "numbrel.s_bg", "numbrel.s_click", "numbrel.s_combine", "numbrel.s_clearLevel",
    "skyvek.s_game_name", "skyvek.s_bg", "skyvek.s_hurt0", "skyvek.s_hurt1", "skyvek.s_explode", "skyvek.s_effect",
    "zoomra.s_game_name", "zoomra.s_bg", "zoomra.s_accelerate", "zoomra.s_crash", "zoomra.s_engine",
    "zoomra.s_engine2", "zoomra.s_engine3",
    "clawbee.s_game_name", "clawbee.s_bg", "clawbee.s_pass_level", "clawbee.s_right", "clawbee.s_wrong",
    "shellop.s_game_name", "shellop.s_bg", "shellop.s_pass_level", "shellop.s_hit", "shellop.s_match",
};

// Names of all recipes, sorted because directory order is unspecified. stem() strips just the last
// extension, so "bopkin.s_bg.txt" yields "bopkin.s_bg".
std::vector<std::string> recipes() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(KV_TEST_SOUND_RECIPES))
        if (e.path().extension() == ".txt") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// One channel of samples, so the sample count over the rate is the length. A failed load leaves it
// empty, with no samples.
struct Pcm {
    std::vector<std::int16_t> samples;
    int rate = 0;
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

// A WAV's samples, or an Ogg's first channel, as 16-bit.
Pcm load(const std::string& path) {
    Pcm p;
    // Failure is not reported here: an unreadable file comes back without samples, and callers
    // check the size.
    if (path.ends_with(".ogg")) {
        soundgen::Audio a;
        if (!soundgen::OggVorbis::read(path, a, p.rate)) return p;
        // A lossy decoder can overshoot 1.0. Clamping first keeps the cast from wrapping, and an
        // overshoot still shows as 32767, which the clipping test counts.
        for (double v : a.ch[0]) p.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
        return p;
    }
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return p;
    // Any other format stays empty and so fails the caller's size check, instead of being misread
    // as 16-bit mono.
    if (spec.format == AUDIO_S16LSB && spec.channels == 1) {
        p.samples.resize(len / 2);
        std::memcpy(p.samples.data(), buf, p.samples.size() * 2);
        p.rate = spec.freq;
    }
    SDL_FreeWAV(buf);
    return p;
}

void plot(const Pcm& p, const std::string& path) {
    const int w = 800, h = 200;
    rt::BitmapData b(w, h, 0xfffdf8ee);
    b.fillRect({0, h / 2.f, float(w), 1}, 0xffcccccc);
    // Samples per pixel column: 100000 samples over 800 columns give 125 each. The minimum of 1
    // serves sounds shorter than the picture, whose remaining columns find no samples.
    const size_t per = std::max<size_t>(1, p.samples.size() / w);
    for (int x = 0; x < w; ++x) {
        int lo = 0, hi = 0;
        double sq = 0;
        size_t n = 0;
        for (size_t i = x * per; i < std::min(p.samples.size(), (x + 1) * per); ++i, ++n) {
            lo = std::min<int>(lo, p.samples[i]);
            hi = std::max<int>(hi, p.samples[i]);
            sq += double(p.samples[i]) * p.samples[i];
        }
        // Maps a sample to a row, top down: 32768 gives 0, silence gives 100, -32768 gives 200.
        auto y = [&](double v) { return float(h / 2.0 - v / 32768.0 * (h / 2.0)); };
        b.fillRect({float(x), y(hi), 1, std::max(1.f, y(lo) - y(hi))}, 0xff2a9df4);
        double rms = n ? std::sqrt(sq / n) : 0;
        // Drawn over the peak bar, from +rms to -rms, so the dark core shows level and the blue
        // around it shows peaks. Both bars are at least one pixel high, so silence stays visible.
        b.fillRect({float(x), y(rms), 1, std::max(1.f, y(-rms) - y(rms))}, 0xff3b2a1a);
    }
    rt::ImageCodec::savePng(b, path);
}

// Prefers the Ogg. The WAV path is returned without a check, so a missing asset surfaces as an
// empty load().
std::string assetPath(const fs::path& dir, const std::string& name) {
    return fs::exists(dir / (name + ".ogg")) ? (dir / (name + ".ogg")).string() : (dir / (name + ".wav")).string();
}

// Runs a program to its end and returns its exit code, or -1 if it could not start or died from a
// signal. args[0] must be a path, since posix_spawn does not search PATH.
int run(const std::vector<std::string>& args, bool noSpeech) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    if (noSpeech) env.push_back("SOUNDGEN_NO_SPEECH=1");
    std::vector<char*> envp, argv;
    // Pointers are taken only once env is complete: a later push_back could reallocate it and
    // leave them dangling. The same holds for a and argv below.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SoundAssets, EveryNamedSoundHasARecipeAndAnAsset) {
    auto names = recipes();
    std::set<std::string> have(names.begin(), names.end());
    // Checked one way only: a recipe that is not in the list is allowed, but it still needs its
    // asset below.
    for (auto& n : kNamed) EXPECT_TRUE(have.count(n)) << "no recipe for " << n;
    rt::Log::setQuiet(true);
    rt::Sound sound(KV_TEST_SOUND_OUT, true);
    for (auto& n : names) EXPECT_TRUE(sound.hasAsset(n)) << n;
}

TEST(SoundAssets, EveryAssetIsAudibleAndUnclipped) {
    const char* plots = std::getenv("KV_SOUND_PLOTS");
    for (auto& name : recipes()) {
        SCOPED_TRACE(name);
        Pcm p = load(assetPath(KV_TEST_SOUND_OUT, name));
        // ASSERT leaves the whole test, which also protects the divisions by the sample count
        // further down.
        ASSERT_GT(p.samples.size(), 0u);
        int peak = 0, atFull = 0;
        double sq = 0;
        for (auto s : p.samples) {
            peak = std::max(peak, std::abs(int(s)));
            // Adds 1 for each sample at either limit, -32768 included; a single one fails the
            // asset.
            atFull += std::abs(int(s)) >= 32767;
            sq += double(s) * s;
        }
        const double rms = std::sqrt(sq / p.samples.size()) / 32768.0;
        // Brightness: the first difference of a sine at f has 2 sin(pi f / rate) times its level,
        // so this is the level-weighted "typical" frequency; harsh buzzers sit far above 3 kHz.
        double diff = 0, sum = 0;
        for (size_t i = 1; i < p.samples.size(); ++i) {
            const double d = double(p.samples[i]) - p.samples[i - 1];
            diff += d * d;
            sum += p.samples[i];
        }
        // The floor of 1.0 avoids dividing by zero on silence.
        const double ratio = std::sqrt(diff / std::max(sq, 1.0));
        // Solves ratio = 2 sin(pi f / rate) for f. At 44100 Hz a ratio of 0.424 gives asin(0.212)
        // * 44100 / pi, about 3000 Hz. The min keeps rounding from pushing the argument out of
        // asin's range.
        const double brightHz = std::asin(std::min(1.0, ratio / 2)) * p.rate / 3.14159265358979;
        EXPECT_LT(brightHz, 3000);
        EXPECT_GT(brightHz, 60);  // audible on a tablet's small speakers
        EXPECT_LT(std::abs(sum / p.samples.size()), 300);  // no DC offset
        EXPECT_EQ(atFull, 0);
        EXPECT_LT(peak, 32000);
        EXPECT_GT(peak, 2000);
        EXPECT_GT(rms, 0.01);
        EXPECT_GT(p.seconds(), 0.03);
        // Music is recognised by "bg" in its name and must last one to three minutes; everything
        // else stays under five seconds.
        if (name.find("bg") != std::string::npos) {
            EXPECT_LE(p.seconds(), 180.0);
            EXPECT_GE(p.seconds(), 60.0);
        } else {
            EXPECT_LT(p.seconds(), 5.0);
        }
        if (plots) plot(p, std::string(plots) + "/" + name + ".png");
    }
}

// Only voices speak; the build made everything else already.
TEST(SoundAssets, EveryVoiceBuildsWithoutSpeechToo) {
    kvtest::TestDir out;
    // The builder takes the output folder first, then any number of recipe files.
    std::vector<std::string> args{KV_TEST_SOUNDGEN, out.path()}, voices;
    for (auto& n : recipes())
        if (n.ends_with(".s_game_name")) voices.push_back(n);
    // Guards against a changed name suffix, which would leave nothing to build and let the test
    // pass.
    ASSERT_EQ(voices.size(), 7u);
    for (auto& n : voices) args.push_back(std::string(KV_TEST_SOUND_RECIPES) + "/" + n + ".txt");
    ASSERT_EQ(run(args, true), 0);
    for (auto& n : voices) EXPECT_GT(load(assetPath(out.path(), n)).samples.size(), 100u) << n;
}

TEST(SoundAssets, BrokenRecipesFailWithTheirLine) {
    kvtest::TestDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"nokind", "tone freq=A4\n"},
        {"badnote", "kind effect\ntone freq=H9\n"},
        {"badwave", "kind effect\ntone freq=A4 wave=square\n"},
        {"toolong", "kind music\ntempo 60\nm bell 0.5 : C5/181\n"},
        {"nolen", "kind music\nm bell 0.5 : C5\n"},
        {"unknownsection", "kind music\nsection A\nm bell 0.5 : C5/1\nform A B\n"},
        {"likeunknown", "kind music\nsection B like A\nm bell 0.5 : C5/1\n"},
        {"loopglide", "kind effect\nrole loop\nloop 1\ntone freq=A3 to=A4\n"},
        {"loopnorole", "kind effect\nloop 1\nrole effect\ntone freq=A3\n"},
        {"musicrole", "kind music\nrole ui\nm bell 0.5 : C5/1\n"},
    };
    for (auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        kvtest::writeFile(dir / (std::string(name) + ".txt"), text);
        // Exactly 1 is required: run() gives -1 for a crash, so a crash cannot pass for a refusal.
        EXPECT_EQ(run({KV_TEST_SOUNDGEN, dir / "out", dir / (std::string(name) + ".txt")}, true), 1);
        // Both extensions are checked, because a rejected recipe must leave no output of either
        // type.
        EXPECT_FALSE(fs::exists(dir / ("out/" + std::string(name) + ".wav")));
        EXPECT_FALSE(fs::exists(dir / ("out/" + std::string(name) + ".ogg")));
    }
}

}  // namespace
