// The shipped sounds as a child hears them: loudness per role (EBU R128, libebur128), true
// peaks, brightness of the sounds that repeat, files at the mixer's rate, loops that join without
// a seam after encoding, and each game's fullest stack rendered through the mixer's arithmetic
// staying under full scale. KV_SOUND_TABLE=1 prints the measured table.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "Loudness.h"
#include "OggVorbis.h"
#include "runtime/Sound.h"

namespace fs = std::filesystem;
using soundgen::Audio;
using soundgen::Loudness;

namespace {

// Decides which loudness band, channel count and file type a sound is held to.
enum class Role { Ui, Effect, Loop, Voice, Music };

// What each sound is for, decided here and not taken from the recipes, so a recipe mastered to the
// wrong role fails.
Role roleOf(const std::string& name) {
    // Listed by name because nothing in these names marks them as clicks; unlisted, they would
    // fall through to Effect.
    static const std::set<std::string> ui = {"sound_b_click", "sound_b_click2", "sound_change_page", "numbrel.s_click"};
    if (ui.count(name)) return Role::Ui;
    if (name.rfind("zoomra.s_engine", 0) == 0) return Role::Loop;
    if (name.ends_with(".s_game_name")) return Role::Voice;
    if (name.ends_with(".s_bg") || name.rfind("sound_b_bg", 0) == 0) return Role::Music;
    // The fallback: a new sound that matches no rule is held to the effect band.
    return Role::Effect;
}

// Sounds heard every few seconds while playing: they must stay soft in the highs.
const std::set<std::string> kRepeating = {
    "sound_b_click", "sound_b_click2", "numbrel.s_click", "sound_b_right", "sound_b_wrong", "bopkin.s_right",
    "bopkin.s_wrong", "bopkin.s_next_word", "clawbee.s_right", "clawbee.s_wrong", "oraku.s_fan", "oraku.s_match",
    "oraku.s_noMatch", "numbrel.s_combine", "shellop.s_hit", "shellop.s_match", "skyvek.s_effect", "skyvek.s_hurt1",
    "zoomra.s_engine", "zoomra.s_engine2", "zoomra.s_engine3"};

// A bad outcome next to its good one: softer by 2 LU at least, and no brighter.
const std::pair<const char*, const char*> kPairs[] = {
    {"sound_b_wrong", "sound_b_right"}, {"sound_b_lose", "sound_b_win"}, {"bopkin.s_wrong", "bopkin.s_right"},
    {"clawbee.s_wrong", "clawbee.s_right"}, {"oraku.s_noMatch", "oraku.s_match"}};

// One decoded file with its measurements, taken once in shipped() and shared by the tests.
struct Shipped {
    std::string name, path;
    Audio audio;
    int rate = 0;
    Loudness::Figures fig;
    // Shares of the sound's energy above 4 kHz and 250 Hz, as fractions: 0.05 is 5 %.
    double above4k = 0, above250 = 0;
    double seconds() const { return rate ? static_cast<double>(audio.frames()) / rate : 0; }
};

// 16-bit PCM WAV, every channel.
bool readWav(const std::string& path, Audio& a, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), {});
    // Reads n little-endian bytes at offset o, highest byte first: 80 BB 00 00 becomes 0xBB80,
    // 48000. The unsigned cast keeps bytes above 0x7F from sign-extending into the result.
    auto le = [&](size_t o, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[o + i]);
        return v;
    };
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0) return false;
    int channels = 0, bits = 0;
    // Walks the chunks after the 12-byte RIFF header. Each has a four-letter name and a four-byte
    // size, and unknown ones are skipped.
    for (size_t pos = 12; pos + 8 <= d.size();) {
        const std::uint32_t size = le(pos + 4, 4);
        if (d.compare(pos, 4, "fmt ") == 0) {
            channels = static_cast<int>(le(pos + 10, 2));
            rate = static_cast<int>(le(pos + 12, 4));
            bits = static_cast<int>(le(pos + 22, 2));
        } else if (d.compare(pos, 4, "data") == 0) {
            // bits is still 0 if no "fmt " chunk came first, so that order is refused as well.
            if (bits != 16 || channels < 1) return false;
            a.ch.assign(static_cast<size_t>(channels), {});
            // Cut to the file's real length, so a size field that promises too much yields only
            // the samples present.
            const size_t end = std::min(d.size(), pos + 8 + size);
            for (size_t o = pos + 8; o + 2 * channels <= end; o += 2 * channels)
                for (int c = 0; c < channels; ++c)
                    a.ch[c].push_back(static_cast<std::int16_t>(le(o + 2 * c, 2)) / 32768.0);
            return true;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return false;
}

// Decodes and measures every asset on the first call and returns the same vector afterwards. It
// never changes again, so pointers from find() stay valid for the whole run.
const std::vector<Shipped>& shipped() {
    static const std::vector<Shipped> all = [] {
        std::vector<Shipped> out;
        for (auto& e : fs::directory_iterator(KV_TEST_SOUND_OUT)) {
            const auto ext = e.path().extension();
            if (ext != ".wav" && ext != ".ogg") continue;
            Shipped s;
            s.name = e.path().stem().string();
            s.path = e.path().string();
            const bool ok = ext == ".ogg" ? soundgen::OggVorbis::read(s.path, s.audio, s.rate) : readWav(s.path, s.audio, s.rate);
            if (!ok) {
                // Recorded against whichever test called first. The file is then left out, so
                // later tests do not see it.
                ADD_FAILURE() << "cannot decode " << s.path;
                continue;
            }
            s.fig = Loudness::measure(s.audio, s.rate);
            s.above4k = Loudness::energyAbove(s.audio, 4000, s.rate);
            s.above250 = Loudness::energyAbove(s.audio, 250, s.rate);
            out.push_back(std::move(s));
        }
        // Directory order is unspecified; sorting keeps the printed table and the failures in a
        // steady order.
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
        return out;
    }();
    return all;
}

// Returns null for a sound that was not shipped or could not be decoded, so callers assert before
// they use it.
const Shipped* find(const std::string& name) {
    for (auto& s : shipped())
        if (s.name == name) return &s;
    return nullptr;
}

const char* roleName(Role r) {
    switch (r) {
        case Role::Ui: return "UI click";
        case Role::Effect: return "effect";
        case Role::Loop: return "engine loop";
        case Role::Voice: return "title voice";
        case Role::Music: return "music";
    }
    return "";
}

TEST(SoundMastering, EveryFileIsAtTheMixersRateWithItsRolesChannels) {
    // Without this an empty output folder would let the loops below pass with nothing checked.
    ASSERT_GT(shipped().size(), 40u);
    for (auto& s : shipped()) {
        SCOPED_TRACE(s.name);
        // The header the player reads before it loads: nothing shipped gets converted.
        EXPECT_EQ(rt::Sound::fileRate(s.path), rt::Sound::kMixRate);
        // The rate from the full decode must agree with the one fileRate() took from the header.
        EXPECT_EQ(s.rate, rt::Sound::kMixRate);
        const bool music = roleOf(s.name) == Role::Music;
        EXPECT_EQ(s.audio.channels(), music ? 2 : 1);
        EXPECT_EQ(fs::path(s.path).extension() == ".ogg", music) << "music streams from Ogg, the rest is WAV";
    }
}

TEST(SoundMastering, LoudnessStaysInEachRolesBand) {
    // Start values outside the expected range, low at the top and high at the bottom, so the first
    // effect replaces both.
    double effectLow = 0, effectHigh = -100;
    const bool table = std::getenv("KV_SOUND_TABLE");
    if (table) std::cout << "| sound | role | LUFS (M max) | LUFS (I) | dBTP | > 4 kHz | s |\n|---|---|---|---|---|---|---|\n";
    for (auto& s : shipped()) {
        SCOPED_TRACE(s.name);
        const Role role = roleOf(s.name);
        const auto& f = s.fig;
        switch (role) {
            case Role::Ui:
                // Clicks and effects are judged by their loudest moment; loops, voices and music
                // by the loudness of the whole file.
                EXPECT_NEAR(f.momentaryMax, -20, 2);
                break;
            case Role::Effect:
                EXPECT_NEAR(f.momentaryMax, -16, 2);
                effectLow = std::min(effectLow, f.momentaryMax);
                effectHigh = std::max(effectHigh, f.momentaryMax);
                break;
            case Role::Loop:
                // Several run at once under the music: each sits below it.
                EXPECT_LT(f.integrated, -24);
                EXPECT_GT(f.integrated, -30);
                break;
            case Role::Voice:
                EXPECT_NEAR(f.integrated, -16, 1);
                EXPECT_LE(s.seconds(), 2.5);
                break;
            case Role::Music:
                EXPECT_NEAR(f.integrated, -24, 1);
                // Stricter than the -1 dB limit for all sounds below: -6 dB is about half of full
                // scale, which leaves room for effects and loops on top.
                EXPECT_LE(f.truePeakDb, -6);
                EXPECT_GE(s.seconds(), 60);
                break;
        }
        EXPECT_LE(f.truePeakDb, -1);
        if (kRepeating.count(s.name)) {
            EXPECT_LE(s.above4k, 0.05) << "bright for a sound heard every few seconds";
        }
        if (table)
            std::cout << std::fixed << std::setprecision(1) << "| " << s.name << " | " << roleName(role) << " | "
                      << f.momentaryMax << " | " << f.integrated << " | " << f.truePeakDb << " | " << std::setprecision(1)
                      << s.above4k * 100 << " % | " << std::setprecision(2) << s.seconds() << " |\n";
    }
    // Each effect may stray 2 LU either way, which alone would allow 4 LU between two of them;
    // this narrows the spread to 3.
    EXPECT_LE(effectHigh - effectLow, 3.0) << "effects from " << effectLow << " to " << effectHigh << " LUFS";
}

TEST(SoundMastering, ABadOutcomeIsSofterAndNoBrighterThanItsGoodOne) {
    for (auto& [bad, good] : kPairs) {
        SCOPED_TRACE(std::string(bad) + " vs " + good);
        const Shipped *b = find(bad), *g = find(good);
        // Both names come from a fixed list, so a renamed sound fails here instead of being
        // dereferenced as null.
        ASSERT_TRUE(b && g);
        // Loudness is negative, so softer means lower: next to a good sound at -15 the bad one may
        // reach -17 at most.
        EXPECT_LE(b->fig.momentaryMax, g->fig.momentaryMax - 2);
        // The floor of 0.01 keeps a good sound with almost no highs from demanding the impossible
        // of its partner.
        EXPECT_LE(b->above4k, std::max(g->above4k, 0.01));
    }
}

TEST(SoundMastering, EngineLoopsDifferInPitchAndReachASmallSpeaker) {
    std::vector<double> pitches;
    for (const char* n : {"zoomra.s_engine", "zoomra.s_engine2", "zoomra.s_engine3"}) {
        SCOPED_TRACE(n);
        const Shipped* s = find(n);
        ASSERT_TRUE(s);
        // At least 30 % of the energy must lie above 250 Hz, since a small speaker hardly
        // reproduces what lies below.
        EXPECT_GE(s->above250, 0.30);
        // The fundamental from the autocorrelation peak between 50 and 200 Hz.
        const auto& x = s->audio.ch[0];
        double best = -1;
        int lag = 0;
        // Lags are periods in samples, shortest first. At 44100 Hz they run from 220 (200 Hz) to
        // 882 (50 Hz).
        for (int l = s->rate / 200; l <= s->rate / 50; ++l) {
            double c = 0;
            for (size_t i = 0; i + l < x.size(); ++i) c += x[i] * x[i + l];
            // The sum is not normalised, so longer lags add fewer products. Together with the
            // strict comparison this favours one period over its multiples, which would read as an
            // octave or more too low.
            if (c > best) best = c, lag = l;
        }
        // A lag of 441 samples at 44100 Hz is a pitch of 100 Hz.
        pitches.push_back(static_cast<double>(s->rate) / lag);
    }
    // Once sorted, comparing neighbours is enough to cover every pair. A semitone is a ratio of
    // about 1.059, so 1.08 asks for clearly more.
    std::sort(pitches.begin(), pitches.end());
    for (size_t i = 1; i < pitches.size(); ++i)
        EXPECT_GT(pitches[i] / pitches[i - 1], 1.08) << "cars a semitone apart or closer blur into one";
}

// Across the join (last frame to first) the step is no bigger than the steps the sound takes next
// to it, and a continuous loop's level does not dip there.
TEST(SoundMastering, EveryLoopJoinsWithoutASeamAfterEncoding) {
    int loops = 0;
    for (auto& s : shipped()) {
        const Role role = roleOf(s.name);
        if (role != Role::Music && role != Role::Loop) continue;
        SCOPED_TRACE(s.name);
        ++loops;
        const size_t n = s.audio.frames(), near = static_cast<size_t>(s.rate / 20);  // 50 ms each side
        // Keeps the two edge stretches apart and the level windows inside the sound.
        ASSERT_GT(n, 4 * near);
        for (auto& x : s.audio.ch) {
            // The sample-to-sample steps in the first and last 50 ms, which show how fast the
            // sound moves around the join.
            std::vector<double> steps;
            for (size_t i = 1; i < near; ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
            for (size_t i = n - near; i < n; ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
            std::sort(steps.begin(), steps.end());
            // The 99th percentile, not the maximum, so a few clicks near the edge cannot raise the
            // limit they should be caught by.
            const double usual = steps[steps.size() * 99 / 100];
            // On repeat the last sample is followed by the first, so this is the step heard at the
            // join. The added 1e-4, about three 16-bit steps, allows for near silence.
            EXPECT_LE(std::abs(x.front() - x.back()), 1.5 * usual + 1e-4);
            if (role != Role::Loop) continue;  // music may rest at a phrase end; an engine never fades
            // Indices wrap around, so a window may begin at the end of the file and finish at its
            // start, as playback does.
            auto rms = [&](size_t from, size_t len) {
                double sq = 0;
                for (size_t i = 0; i < len; ++i) sq += x[(from + i) % n] * x[(from + i) % n];
                return std::sqrt(sq / static_cast<double>(len));
            };
            const size_t win = static_cast<size_t>(s.rate / 50);  // 20 ms
            std::vector<double> levels;
            for (size_t at = 0; at + win <= n; at += win) levels.push_back(rms(at, win));
            // Only the middle element is needed, and nth_element places it without sorting the
            // rest.
            std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
            const double median = levels[levels.size() / 2];
            // Slides a 20 ms window in 10 ms steps across the join, from 40 ms before it to a last
            // start 30 ms after it.
            for (size_t off = 0; off < 4 * win; off += win / 2)
                EXPECT_GT(rms(n - 2 * win + off, win), 0.4 * median) << "level dips at the join";
        }
    }
    // Catches loops that went missing or were given another role, which the loop above would skip
    // silently.
    EXPECT_GE(loops, 12);  // nine music loops, three engines
}

// The worst moment of each game: its music, every loop it can run at once and any one of its
// effects (or its title voice) whose peak lands on the stack's highest sample, all at full volume.
// Files go through SDL_mixer's own loaders at the device format; the sum uses SDL's per-channel
// volume arithmetic without its final clamp, so an over shows as a value past full scale.
class MixerStack : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the audio subsystem starts; the dummy driver lets the test run on a
        // machine without a sound device.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(rt::Sound::kMixRate, AUDIO_S16SYS, rt::Sound::kMixChannels, 1024), 0) << Mix_GetError();
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // The loaders convert to the format the device really has, and the stacking below relies
        // on two interleaved channels.
        Mix_QuerySpec(&freq, &format, &channels);
        ASSERT_EQ(freq, rt::Sound::kMixRate);
        ASSERT_EQ(channels, 2);
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Interleaved stereo samples as the mixer plays them.
    std::vector<int> samples(const std::string& name) {
        // Stays empty if neither file exists; the load then fails and is reported with the sound's
        // name.
        std::string path;
        for (const char* ext : {".wav", ".ogg"})
            if (fs::exists(std::string(KV_TEST_SOUND_OUT) + "/" + name + ext)) path = std::string(KV_TEST_SOUND_OUT) + "/" + name + ext;
        // Mix_LoadWAV decodes Ogg as well as WAV. The chunk is freed on return, before TearDown
        // closes the mixer.
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> c(Mix_LoadWAV(path.c_str()), Mix_FreeChunk);
        if (!c) {
            ADD_FAILURE() << "cannot load " << name << ": " << Mix_GetError();
            return {};
        }
        // alen counts bytes, two to a sample. The copies are ints, so that sums beyond 16 bits
        // survive.
        std::vector<int> out(c->alen / 2);
        const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
        const int vol = rt::Sound::mixerVolume(1, 1);
        for (size_t i = 0; i < out.size(); ++i) out[i] = s[i] * vol / SDL_MIX_MAXVOLUME;  // SDL's ADJUST_VOLUME
        return out;
    }
};

TEST_F(MixerStack, NoGamesFullestStackGoesOverFullScale) {
    // Sounds that do not belong to one game and are tried on top of every stack.
    const std::vector<std::string> shared = {"sound_b_click", "sound_b_click2", "sound_b_right", "sound_b_wrong",
                                             "sound_b_star", "sound_b_win", "sound_b_lose"};
    struct Stack {
        std::string game;
        std::vector<std::string> music, loops;
    };
    const Stack stacks[] = {
        {"map", {"sound_b_bg1", "sound_b_bg2"}, {}},
        {"bopkin", {"bopkin.s_bg"}, {}},
        {"oraku", {"oraku.s_bg"}, {}},
        {"numbrel", {"numbrel.s_bg"}, {}},
        {"skyvek", {"skyvek.s_bg"}, {}},
        {"zoomra", {"zoomra.s_bg"}, {"zoomra.s_engine", "zoomra.s_engine2", "zoomra.s_engine3"}},
        {"clawbee", {"clawbee.s_bg"}, {}},
        {"shellop", {"shellop.s_bg"}, {}},
    };
    const bool table = std::getenv("KV_SOUND_TABLE");
    for (auto& st : stacks) {
        SCOPED_TRACE(st.game);
        std::vector<std::string> effects = shared;
        if (st.game == "map") effects.push_back("sound_change_page");
        // Adds the game's own clicks, effects and title voice by name prefix. Its music and loops
        // are left out, since they already form the bed.
        for (auto& s : shipped())
            if (s.name.rfind(st.game + ".", 0) == 0 && (roleOf(s.name) == Role::Effect || roleOf(s.name) == Role::Ui ||
                                                      roleOf(s.name) == Role::Voice))
                effects.push_back(s.name);
        int worst = 0;
        std::string worstWith;
        for (auto& m : st.music) {  // one music at a time
            // The bed starts as the music, and the loops are added into it sample by sample.
            std::vector<int> bed = samples(m);
            ASSERT_FALSE(bed.empty());
            for (auto& l : st.loops) {
                auto loop = samples(l);
                ASSERT_FALSE(loop.empty());
                // Each loop repeats for the length of the music. Its size is even, being stereo,
                // so the wrap keeps left on left and right on right.
                for (size_t i = 0; i < bed.size(); ++i) bed[i] += loop[i % loop.size()];
            }
            // Positions of the bed's highest and lowest samples. An even index is the left
            // channel, an odd one the right.
            size_t hi = 0, lo = 0;
            for (size_t i = 0; i < bed.size(); ++i) {
                if (bed[i] > bed[hi]) hi = i;
                if (bed[i] < bed[lo]) lo = i;
            }
            for (auto& e : effects) {
                auto fx = samples(e);
                ASSERT_FALSE(fx.empty());
                // The effect's highest and lowest samples laid onto the bed's, channel for channel.
                size_t fhi = hi % 2, flo = lo % 2;
                // fhi and flo begin at the first sample of the wanted channel, and only indices of
                // equal parity are compared, so a left peak is never matched with a right one.
                for (size_t i = 0; i < fx.size(); ++i) {
                    if ((i % 2) == (hi % 2) && fx[i] > fx[fhi]) fhi = i;
                    if ((i % 2) == (lo % 2) && fx[i] < fx[flo]) flo = i;
                }
                // Two placements are tried: highest on highest for the positive side, lowest on
                // lowest for the negative.
                for (auto [at, f] : {std::pair{hi, fhi}, std::pair{lo, flo}}) {
                    // Where the effect must begin for the two peaks to meet. It may be negative: a
                    // bed peak at 10 and an effect peak at 50 give -40. Equal parity makes it
                    // even, so the channels stay aligned.
                    const long start = static_cast<long>(at) - static_cast<long>(f);
                    for (size_t i = 0; i < fx.size(); ++i) {
                        // Wraps round the music as it repeats. C++ keeps the sign of the dividend,
                        // so in a bed of 1000 samples -40 stays -40, and the next line turns it
                        // into 960.
                        const long j = (start + static_cast<long>(i)) % static_cast<long>(bed.size());
                        const int v = std::abs(bed[static_cast<size_t>(j < 0 ? j + static_cast<long>(bed.size()) : j)] + fx[i]);
                        // The whole overlap is searched, not just the aligned peaks, because
                        // another spot may add up higher. worst also carries over from one music
                        // to the next.
                        if (v <= worst) continue;
                        worst = v;
                        worstWith = m + (st.loops.empty() ? "" : " + " + std::to_string(st.loops.size()) + " loops") + " + " + e;
                    }
                }
            }
        }
        // 32767 is the largest 16-bit sample; anything above it would be clamped by the mixer and
        // heard as distortion.
        EXPECT_LE(worst, 32767) << worstWith;
        if (table)
            std::cout << "| " << st.game << " | " << worstWith << " | " << std::fixed << std::setprecision(1)
                      << 20 * std::log10(worst / 32768.0) << " dBFS |\n";
    }
}

// Every title voice says its game's name as the games list spells it, one syllable a character.
TEST(SoundMastering, TitleVoicesSayTheGamesListNames) {
    std::ifstream in(KV_TEST_GAMES_XML);
    std::string xml((std::istreambuf_iterator<char>(in)), {});
    // [^>]* keeps both attributes within one tag and needs gameName to come before gameUrl. The
    // second group is the folder name, which is also the prefix of the game's sounds.
    const std::regex play(R"re(gameName="([^"]+)"[^>]*gameUrl="lib1/games/([a-z]+)/")re");
    int games = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), play), end; it != end; ++it) {
        const std::string name = (*it)[1], word = (*it)[2];
        SCOPED_TRACE(word);
        ++games;
        // A missing recipe is not checked for separately: text stays empty and cannot equal the
        // name, which has at least one character.
        std::ifstream r(std::string(KV_TEST_SOUND_RECIPES) + "/" + word + ".s_game_name.txt");
        std::string text, pinyin;
        for (std::string line; std::getline(r, line);) {
            if (line.rfind("text ", 0) == 0) text = line.substr(5);
            if (line.rfind("pinyin ", 0) == 0) pinyin = line.substr(7);
        }
        EXPECT_EQ(text, name);
        std::istringstream syl(pinyin);
        int syllables = 0;
        // A syllable is lower-case letters and a tone digit from 1 to 5, such as "ma3".
        for (std::string w; syl >> w; ++syllables) EXPECT_TRUE(std::regex_match(w, std::regex("[a-z]+[1-5]"))) << w;
        // Three syllables call for a name of nine bytes; a Latin letter or a space in the name
        // would upset the count.
        EXPECT_EQ(syllables * 3, static_cast<int>(name.size())) << "one syllable per character";  // CJK: 3 bytes
    }
    // Fails if the list changes its layout and the pattern finds fewer games, which would leave
    // voices unchecked.
    EXPECT_EQ(games, 7);
}

}  // namespace
