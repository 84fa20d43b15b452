/*
 * Plays sounds by name through SDL_mixer, or only keeps their books against a clock when no mixer
 * is open. A play loads its file into the asset cache on first use, gets a new id and stays in the
 * ordered map of plays until it is stopped or poll() finds it finished. With a mixer, the end of a
 * sound travels from the finish callbacks through a process-wide queue to poll(); without one,
 * poll() compares computed end times with the time it is given. Completion callbacks therefore run
 * only inside poll(), on the thread that calls it.
 */
#include "runtime/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "runtime/Clock.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace rt {

namespace {

// Mix_ChannelFinished runs on the audio thread (or inside Mix_HaltChannel on ours). It only
// queues the mixer channel; poll() turns the queue into completion notices on the frame loop.
struct FinishQueue {
    // Guards channels, which the audio thread and the frame loop both touch.
    std::mutex m;
    std::vector<int> channels;
};
// The mixer's callbacks are plain functions with no user data, so the queue has to be reachable
// without a Sound object. It outlives each Sound, which is why the constructor and destructor
// empty it.
FinishQueue& finishQueue() {
    static FinishQueue q;
    return q;
}
void onChannelFinished(int channel) {
    auto& q = finishQueue();
    std::lock_guard lock(q.m);
    q.channels.push_back(channel);
}
// The music stream has no channel number: it queues this one.
constexpr int kMusicChannel = -2;
void onMusicFinished() { onChannelFinished(kMusicChannel); }

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

bool isOgg(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0; }

// A file shorter than the request gives just the bytes it has, and one that cannot be opened gives
// an empty string, so callers check sizes before they index.
std::string readHead(const std::string& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string d(bytes, '\0');
    in.read(d.data(), static_cast<std::streamsize>(bytes));
    d.resize(static_cast<size_t>(in.gcount()));
    return d;
}

// The name becomes part of a path under the sound directory, so separators, ".." and embedded NULs
// are refused.
bool validName(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find("..") == std::string::npos && n.find('\0') == std::string::npos;
}

// Length of an Ogg Vorbis file without decoding it: the sample rate from the identification
// header, the sample count from the granule position of the last page. 0 when not readable.
double oggDurationMs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), {});
    // Reads a little-endian number from its highest byte down: the bytes 44 AC 00 00 (hex) give
    // 0xAC44, or 44100. It does no bounds check, so each caller tests the size first.
    auto le = [&](size_t at, int bytes) {
        std::uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[at + i]);
        return v;
    };
    const size_t id = d.find("\x01vorbis");
    // The rate sits 12 bytes into the identification packet, after the 7-byte marker, a 4-byte
    // version and a 1-byte channel count. Its four bytes end at 16, hence the size test.
    if (d.compare(0, 4, "OggS") != 0 || id == std::string::npos || id + 16 > d.size()) return 0;
    const std::uint64_t rate = le(id + 12, 4);
    // The last page's granule position counts all samples up to the end of the stream. It is 8
    // bytes at offset 6 of the page header, so 14 bytes must be present. A granule of 88200 at
    // 44100 Hz gives 2000 ms.
    const size_t last = d.rfind("OggS");
    if (rate == 0 || last + 14 > d.size()) return 0;
    const std::uint64_t granule = le(last + 6, 8);
    if (granule == ~std::uint64_t{0}) return 0;  // no page ends a packet: not a finished stream
    return static_cast<double>(granule) * 1000.0 / static_cast<double>(rate);
}

}  // namespace

int Sound::fileRate(const std::string& path) {
    // Only the first 4096 bytes are searched; a rate stored further in counts as unreadable and
    // gives 0.
    const std::string d = readHead(path, 4096);
    auto le = [&](size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[at + i]);
        return v;
    };
    if (d.compare(0, 4, "OggS") == 0) {
        const size_t id = d.find("\x01vorbis");
        return id != std::string::npos && id + 16 <= d.size() ? static_cast<int>(le(id + 12, 4)) : 0;
    }
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return 0;
    for (size_t pos = 12; pos + 8 <= d.size();) {
        const std::uint32_t size = le(pos + 4, 4);
        // Within the chunk the rate follows the 8-byte chunk header, a 2-byte format and a 2-byte
        // channel count, so it occupies bytes 12 to 15.
        if (d.compare(pos, 4, "fmt ") == 0) return pos + 16 <= d.size() ? static_cast<int>(le(pos + 12, 4)) : 0;
        pos += 8 + size + (size & 1);
    }
    return 0;
}

int Sound::mixerVolume(float volume, float master) {
    // The product is clamped before the bus gain, so the gain also caps the result: full volume
    // gives 1 * 0.7 * 128 = 89.6, rounded to 90, and half volume gives 44.8, rounded to 45.
    return static_cast<int>(std::lround(std::clamp(volume * master, 0.f, 1.f) * kBusGain * MIX_MAX_VOLUME));
}

struct Sound::Impl {
    // A cached lookup. An entry with found false records a failed one, so the same name is not
    // searched for and logged at each play.
    struct Asset {
        bool found = false;
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
        std::unique_ptr<Mix_Music, MusicFree> music;  // streamed: decoded as it plays, never held whole
        double durationMs = 0;
    };
    struct Play {
        Channel id;
        std::string name;
        int loops;  // -1 endless
        float volume;
        // On the clock given to poll(). endMs is 0 for an endless play, so it means something only
        // when loops is positive.
        double startMs, endMs;
        // -1 while the play holds no mixer channel, kMusicChannel while it owns the music stream,
        // otherwise a mixer channel number.
        int mixChannel = -1;
        std::function<void()> onComplete;
    };

    std::string dir;
    bool clockDriven = true;  // completion from poll(now) instead of the mixer
    bool mixerOpen = false;
    bool audioInit = false;
    float master = 1;
    double now = 0;
    Channel nextId = 1;
    std::map<std::string, Asset> assets;
    std::map<Channel, Play> plays;  // ordered by id = order started
    // Channels held by plays, kept here instead of asking the mixer. A channel that has ended but
    // was not yet handled by poll() still counts as busy, so its queued notice cannot be taken for
    // the end of a newer play.
    std::set<int> busyMixChannels;
    Channel musicOwner = 0;  // the play on the music stream; one streams at a time, the latest
    std::vector<PlayRecord> history;

    // A .wav wins over an .ogg of the same name. The error_code overload makes a file system error
    // count as not found instead of throwing. The result is empty when neither file exists.
    std::string pathFor(const std::string& name) const {
        for (const char* ext : {".wav", ".ogg"}) {
            std::string p = dir + "/" + name + ext;
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
        return {};
    }

    // Loads on first request and answers from the cache after that. References into a std::map
    // survive later insertions, but not releaseIdle() or rescan() erasing the entry.
    Asset& asset(const std::string& name) {
        auto it = assets.find(name);
        if (it != assets.end()) return it->second;
        // Inserted before loading, so every early return below leaves a cached entry with found
        // still false.
        Asset& a = assets[name];
        if (!validName(name)) return a;
        std::string path = pathFor(name);
        if (path.empty()) {
            Log::print("Sound: no asset named " + name);
            return a;
        }
        // Only an open mixer converts; the shipped files are all at its rate.
        if (const int rate = Sound::fileRate(path); mixerOpen && rate != kMixRate)
            Log::print("Sound: " + path + " is at " + std::to_string(rate) + " Hz, not the mixer's " +
                       std::to_string(kMixRate) + ": it is resampled");
        if (mixerOpen && isOgg(path)) {
            a.durationMs = oggDurationMs(path);
            a.music.reset(Mix_LoadMUS(path.c_str()));
            // A stream without a known length is refused as well, so a found music asset has a
            // positive duration.
            if (!a.music || a.durationMs <= 0) {
                Log::print("Sound: cannot stream " + path + ": " + Mix_GetError());
                a.music.reset();
                return a;
            }
            a.found = true;
        } else if (mixerOpen) {
            a.chunk.reset(Mix_LoadWAV(path.c_str()));
            if (!a.chunk) {
                Log::print("Sound: cannot decode " + path + ": " + Mix_GetError());
                return a;
            }
            int freq = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            // Mix_LoadWAV converts to the mixer's output format, so the length follows from that
            // format and not from the file's. With 16-bit stereo a frame is 4 bytes, and 176400
            // bytes at 44100 Hz last 1000 ms.
            double frameBytes = double(SDL_AUDIO_BITSIZE(format) / 8) * channels;
            if (freq > 0 && frameBytes > 0) a.durationMs = a.chunk->alen / frameBytes / freq * 1000.0;
            a.found = true;
        } else if (isOgg(path)) {
            a.durationMs = oggDurationMs(path);
            if (a.durationMs <= 0) {
                Log::print("Sound: cannot read the length of " + path);
                return a;
            }
            a.found = true;
        } else {
            // Without a mixer only the length is needed; WAV headers give it without decoding.
            SDL_AudioSpec spec;
            Uint8* buf = nullptr;
            Uint32 len = 0;
            if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
                Log::print("Sound: cannot decode " + path + ": " + SDL_GetError());
                return a;
            }
            // Nothing was converted here, so the frame size and rate are the file's own.
            double frameBytes = double(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
            if (spec.freq > 0 && frameBytes > 0) a.durationMs = len / frameBytes / spec.freq * 1000.0;
            SDL_FreeWAV(buf);
            a.found = true;
        }
        return a;
    }

    int freeMixChannel() {
        // An argument of -1 only asks for the count and changes nothing.
        int n = Mix_AllocateChannels(-1);
        for (int c = 0; c < n; ++c)
            if (!busyMixChannels.count(c)) return c;
        // All channels are taken, so the pool doubles. Going from 16 to 32, the old count 16 is
        // also the index of the first new channel.
        Mix_AllocateChannels(std::max(16, n * 2));
        return n;
    }

    // Plays without a channel, as in clock-driven mode or after losing the music stream, are
    // skipped; their volume is still stored.
    void applyVolume(const Play& p) {
        if (p.mixChannel == kMusicChannel) Mix_VolumeMusic(Sound::mixerVolume(p.volume, master));
        else if (p.mixChannel >= 0) Mix_Volume(p.mixChannel, Sound::mixerVolume(p.volume, master));
    }

    // Stops the mixer channel; Mix_HaltChannel reports through the finish callback synchronously,
    // so the queued entry is dropped here and the channel can be reused at once.
    void releaseMix(Play& p, bool halt) {
        if (p.mixChannel == kMusicChannel) {
            if (musicOwner != p.id) {  // the stream went to a later music already
                p.mixChannel = -1;
                return;
            }
            if (halt) Mix_HaltMusic();
            musicOwner = 0;
        } else if (p.mixChannel < 0) {
            return;
        } else if (halt) {
            Mix_HaltChannel(p.mixChannel);
        }
        {
            // Locked only after the halt calls above: they run the finish callback on this thread,
            // which takes the same non-recursive mutex and would deadlock.
            auto& q = finishQueue();
            std::lock_guard lock(q.m);
            std::erase(q.channels, p.mixChannel);
        }
        busyMixChannels.erase(p.mixChannel);
        p.mixChannel = -1;
    }
};

Sound::Sound(const std::string& soundDir, bool headless) : impl_(std::make_unique<Impl>()) {
    impl_->dir = soundDir;
    // Headless runs never initialise SDL audio. Each failure below also falls back to the clock,
    // so plays still complete without a device.
    impl_->clockDriven = headless;
    if (!headless) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            impl_->audioInit = true;
            const char* drv = SDL_GetCurrentAudioDriver();
            // The dummy driver consumes sound in real time, which a faster-than-real-time run cannot follow.
            if (drv && std::string(drv) == "dummy") impl_->clockDriven = true;
        } else {
            Log::print(std::string("Sound: no audio: ") + SDL_GetError());
            impl_->clockDriven = true;
        }
        if (!impl_->clockDriven) {
            if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, kMixChannels, 1024) == 0) {
                impl_->mixerOpen = true;
                Mix_AllocateChannels(16);
                {
                    // The queue is shared by the whole process, so notices left from before must
                    // not be matched to this object's channels.
                    auto& q = finishQueue();
                    std::lock_guard lock(q.m);
                    q.channels.clear();
                }
                Mix_ChannelFinished(&onChannelFinished);
                Mix_HookMusicFinished(&onMusicFinished);
            } else {
                Log::print(std::string("Sound: audio device did not open, sounds are silent: ") + Mix_GetError());
                impl_->clockDriven = true;
            }
        }
    }
}

Sound::~Sound() {
    if (impl_->mixerOpen) {
        // The callbacks are unhooked first, so the halts below queue nothing. The assets are freed
        // here, not with impl_, because chunks and music have to go before the mixer closes, and
        // the audio subsystem is shut down last.
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        impl_->assets.clear();
        Mix_CloseAudio();
        auto& q = finishQueue();
        std::lock_guard lock(q.m);
        q.channels.clear();
    }
    if (impl_->audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sound::setTimeSource(std::function<double()> now) { timeSource_ = std::move(now); }

Sound::Channel Sound::play(const std::string& name, int loops, float volume, std::function<void()> onComplete) {
    // The first play of a name pays for loading it; hasAsset() or durationMs() beforehand moves
    // that cost earlier.
    auto& a = impl_->asset(name);
    if (!a.found) return 0;
    if (loops < 0) loops = -1;
    if (loops == 0) loops = 1;
    volume = std::clamp(volume, 0.f, 1.f);
    // Without a set source, the running runtime's clock: a sound started between polls starts then.
    double now = timeSource_ ? timeSource_() : Runtime::exists() ? Runtime::current().clock().now() : impl_->now;
    // The end covers all rounds: 2 loops of a 1500 ms sound started at 1000 end at 4000. The id is
    // used up even if the mixer then refuses the play, so ids rise but may have gaps.
    Impl::Play p{impl_->nextId++, name, loops, volume, now, loops < 0 ? 0 : now + a.durationMs * loops, -1,
                 std::move(onComplete)};
    if (!impl_->clockDriven && a.music) {
        // A fade-in, because a loop's first sample is mid-wave; later rounds join without one.
        if (Mix_FadeInMusic(a.music.get(), loops, kMusicFadeInMs) != 0) {
            Log::print("Sound: cannot stream " + name + ": " + Mix_GetError());
            return 0;
        }
        // The replaced play loses its claim on the stream, so a later stop() or setVolume() on it
        // leaves the new music alone. Owner 0 matches no play, as ids start at 1.
        if (auto old = impl_->plays.find(impl_->musicOwner); old != impl_->plays.end()) old->second.mixChannel = -1;
        {  // a stream it replaced does not report
            auto& q = finishQueue();
            std::lock_guard lock(q.m);
            std::erase(q.channels, kMusicChannel);
        }
        p.mixChannel = kMusicChannel;
        impl_->musicOwner = p.id;
        impl_->applyVolume(p);
    } else if (!impl_->clockDriven) {
        int c = impl_->freeMixChannel();
        // For chunks the mixer counts repeats after the first round, so 3 rounds are passed as 2.
        // The music call above takes the number of rounds itself.
        int got = Mix_PlayChannel(c, a.chunk.get(), loops < 0 ? -1 : loops - 1);
        if (got < 0) {
            Log::print("Sound: cannot play " + name + ": " + Mix_GetError());
            return 0;
        }
        p.mixChannel = got;
        impl_->busyMixChannels.insert(got);
        impl_->applyVolume(p);
    }
    // Reached only by plays that started, with loops and volume as normalised above.
    impl_->history.push_back({name, loops, volume, now});
    Channel id = p.id;
    impl_->plays.emplace(id, std::move(p));
    return id;
}

void Sound::stop(Channel c) {
    auto it = impl_->plays.find(c);
    if (it == impl_->plays.end()) return;
    // Taken out of the map before the channel is released, so the play is already unknown when its
    // callback object is destroyed.
    Impl::Play p = std::move(it->second);
    impl_->plays.erase(it);
    impl_->releaseMix(p, true);
    // p (and its callback) goes here without being called
}

void Sound::stopAll() {
    // stop() erases from the map, so the ids are copied before any of them is stopped.
    std::vector<Channel> ids;
    for (auto& [id, p] : impl_->plays) ids.push_back(id);
    for (Channel id : ids) stop(id);
}

void Sound::setVolume(Channel c, float v) {
    auto it = impl_->plays.find(c);
    if (it == impl_->plays.end()) return;
    it->second.volume = std::clamp(v, 0.f, 1.f);
    impl_->applyVolume(it->second);
}

float Sound::volume(Channel c) const {
    auto it = impl_->plays.find(c);
    return it == impl_->plays.end() ? 0.f : it->second.volume;
}

bool Sound::isPlaying(Channel c) const { return impl_->plays.count(c) > 0; }

void Sound::setMasterVolume(float v) {
    impl_->master = std::clamp(v, 0.f, 1.f);
    for (auto& [id, p] : impl_->plays) impl_->applyVolume(p);
}

float Sound::masterVolume() const { return impl_->master; }

bool Sound::mixerOpen() const { return impl_->mixerOpen; }

// Although const, this loads the asset on first request, as durationMs() does.
bool Sound::hasAsset(const std::string& name) const { return impl_->asset(name).found; }

double Sound::durationMs(const std::string& name) const {
    auto& a = impl_->asset(name);
    return a.found ? a.durationMs : 0;
}

void Sound::releaseIdle() {
    // An asset in use must stay, since the mixer is reading its chunk or music. Cached failures
    // match no play, so they are dropped too.
    std::set<std::string> busy;
    for (const auto& [id, p] : impl_->plays) busy.insert(p.name);
    for (auto it = impl_->assets.begin(); it != impl_->assets.end();)
        it = busy.count(it->first) ? std::next(it) : impl_->assets.erase(it);
}

void Sound::rescan() {
    // Drops only the failed lookups; loaded assets stay, including those being played.
    for (auto it = impl_->assets.begin(); it != impl_->assets.end();) it = it->second.found ? std::next(it) : impl_->assets.erase(it);
}

std::size_t Sound::decodedBytes() const {
    // Streamed music is not counted, and without a mixer no chunks are kept, so the result is 0.
    std::size_t n = 0;
    for (const auto& [name, a] : impl_->assets)
        if (a.chunk) n += a.chunk->alen;
    return n;
}

void Sound::poll(double nowMs) {
    // Time never runs backwards here, even if a caller passes a smaller value.
    impl_->now = std::max(impl_->now, nowMs);
    // Only plays that existed when this poll began can finish in it: a callback that starts a sound
    // must not see it completed in the same poll.
    const Channel watermark = impl_->nextId;
    std::vector<Channel> due;
    if (impl_->clockDriven) {
        for (auto& [id, p] : impl_->plays)
            if (p.loops > 0 && p.endMs <= impl_->now) due.push_back(id);
        // Callbacks run in order of ending, not of starting: a play ending at 200 reports before
        // an older one ending at 300. Equal ends keep the order of starting.
        std::stable_sort(due.begin(), due.end(),
                         [&](Channel a, Channel b) { return impl_->plays.at(a).endMs < impl_->plays.at(b).endMs; });
    } else {
        std::vector<int> finished;
        {
            auto& q = finishQueue();
            std::lock_guard lock(q.m);
            // Swapping empties the queue in one short step, so the audio thread is not kept
            // waiting while callbacks run.
            finished.swap(q.channels);
        }
        // Translate mixer channels to plays now: callbacks below may stop plays and reuse channels.
        for (int mc : finished)
            for (auto& [id, p] : impl_->plays)
                if (p.mixChannel == mc) {
                    due.push_back(id);
                    break;
                }
    }
    for (Channel id : due) {
        if (id >= watermark) continue;
        auto it = impl_->plays.find(id);
        if (it == impl_->plays.end()) continue;  // stopped by an earlier callback
        // Moved out and erased before the callback, which therefore sees this play as ended and
        // may start or stop others without invalidating anything used here.
        Impl::Play p = std::move(it->second);
        impl_->plays.erase(it);
        // The sound ended by itself, so the channel is only given back, not halted. This comes
        // before the callback so that a sound started there can reuse it.
        impl_->releaseMix(p, false);
        if (p.onComplete) p.onComplete();
    }
}

const std::vector<Sound::PlayRecord>& Sound::history() const { return impl_->history; }

std::vector<std::string> Sound::playingNames() const {
    std::vector<std::string> out;
    for (auto& [id, p] : impl_->plays) out.push_back(p.name);
    return out;
}

}  // namespace rt
