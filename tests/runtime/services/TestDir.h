/*
 * Gives tests a scratch directory and small files to put in it. TestDir owns the directory and
 * builds paths inside it; writeFile and readFile move raw bytes, and writeWav assembles a whole
 * file in memory before passing it to writeFile. The files vanish with the TestDir object, so it
 * must outlive their use.
 */
#pragma once
// A fresh temporary directory per test, removed afterwards.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace kvtest {

class TestDir {
public:
    TestDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kv-svc-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable, terminated buffer. If it
        // fails, path_ is empty and the destructor removes nothing.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
    }
    ~TestDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A mono 16-bit 22050 Hz WAV of the given length: a quiet tone.
inline void writeWav(const std::string& path, int ms) {
    const int rate = 22050;
    const std::uint32_t frames = static_cast<std::uint32_t>(static_cast<long>(rate) * ms / 1000);
    std::string d;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) d += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) d += static_cast<char>((v >> (8 * i)) & 0xff); };
    d += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 ms is 2205 frames, 4410 data bytes, size
    // 4446.
    u32(36 + frames * 2);
    d += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    d += "data";
    u32(frames * 2);
    // The sign flips every 25 frames, so a period is 50 frames: a 441 Hz square wave.
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i / 25) % 2 ? 2000 : -2000));
    writeFile(path, d);
}

}  // namespace kvtest
