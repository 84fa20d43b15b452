// Device-service costs that land inside a frame: the share screenshot's JPEG encoding, a save
// file's atomic replacement (fsync included), and the per-frame sound bookkeeping.
// Run: build/bench/svc_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "runtime/BitmapData.h"
#include "runtime/FileStore.h"
#include "runtime/ImageCodec.h"
#include "runtime/Log.h"
#include "runtime/Sound.h"

namespace {

// Three independent benchmarks measure JPEG encoding of a drawn picture, repeated saves of one
// file, and polling of a sound object with many plays started. Each prepares its input before the
// timed loop and takes its size or setting from the registered Arg. The two that need files work
// in a temporary directory named after the process id and remove it at the end.
rt::BitmapData screenshot() {
    rt::BitmapData b(1024, 768, 0xff8fd3ff);
    b.fillRect({0, 500, 1024, 268}, 0xff7ccf5a);
    for (int i = 0; i < 40; ++i) b.fillRect({float(i * 25), float(100 + (i * 37) % 300), 60, 60}, 0xffff7a59 + i);
    return b;
}

void BM_EncodeJpegScreenshot(benchmark::State& state) {
    auto b = screenshot();
    for (auto _ : state) {
        auto jpg = rt::ImageCodec::encodeJpeg(b, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(jpg);
    }
}
BENCHMARK(BM_EncodeJpegScreenshot)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_AtomicSaveWrite(benchmark::State& state) {
    rt::Log::setQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("kv-svc-bench-" + std::to_string(::getpid()));
    rt::FileStore files(dir.string(), dir.string() + "/storage", dir.string() + "/docs");
    const std::string bytes(static_cast<size_t>(state.range(0)), 'x');
    // The name stays the same, so every write after the first replaces an existing file.
    for (auto _ : state) benchmark::DoNotOptimize(files.write(rt::FileStore::Dir::Storage, "save.dat", bytes));
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing.
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_AtomicSaveWrite)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_SoundPollWithChannels(benchmark::State& state) {
    rt::Log::setQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("kv-svc-bench-snd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // 1 s of silence is enough: only the length matters headless.
        std::FILE* f = std::fopen((dir / "loop.wav").c_str(), "wb");
        // One second of 16-bit mono at 22050 Hz is 44100 bytes.
        const unsigned data = 22050 * 2;
        unsigned char h[44] = {'R', 'I', 'F', 'F'};
        // Writes the value low byte first, as WAV requires: 44100 (0xAC44) becomes 44 AC 00 00.
        auto put32 = [&](int o, unsigned v) { for (int i = 0; i < 4; ++i) h[o + i] = (v >> (8 * i)) & 0xff; };
        // The RIFF size leaves out the first 8 bytes of the file: 44 + 44100 - 8 = 44136.
        put32(4, 36 + data);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        put32(16, 16);
        // PCM format and one channel; the high bytes are already zero from the array's
        // initialiser.
        h[20] = 1; h[22] = 1;
        put32(24, 22050); put32(28, 44100);
        h[32] = 2; h[34] = 16;
        std::memcpy(h + 36, "data", 4);
        put32(40, data);
        std::fwrite(h, 1, 44, f);
        std::string zeros(data, '\0');
        std::fwrite(zeros.data(), 1, zeros.size(), f);
        std::fclose(f);
    }
    rt::Sound sound(dir.string(), true);
    for (int i = 0; i < state.range(0); ++i) sound.play("loop", -1);
    double now = 0;
    // Time is simulated, about 41.67 ms a poll, so 24 polls span the clip's one second however
    // fast the loop runs.
    for (auto _ : state) sound.poll(now += 1000.0 / 24);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SoundPollWithChannels)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
