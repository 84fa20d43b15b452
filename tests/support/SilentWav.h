#pragma once
// Test sound assets: a silent 8 kHz mono 16-bit WAV of a given length, so the sound layer knows its
// duration without any synthesised asset.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kvsupport {

inline std::string silentWav(int ms) {
    const std::uint32_t rate = 8000, samples = rate * static_cast<std::uint32_t>(ms) / 1000, data = samples * 2;
    std::string s;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&](std::uint16_t v) { s += static_cast<char>(v & 0xff); s += static_cast<char>(v >> 8); };
    s += "RIFF"; u32(36 + data); s += "WAVEfmt "; u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    s += "data"; u32(data);
    s.append(data, '\0');
    return s;
}

// The shared sounds every game may play through the framework.
inline const std::vector<std::string>& sharedSounds() {
    static const std::vector<std::string> s{"sound_b_click", "sound_b_click2", "sound_b_star", "sound_b_win",
                                            "sound_b_lose", "sound_b_right", "sound_b_wrong"};
    return s;
}

inline void writeSilentWav(const std::filesystem::path& p, int ms) {
    std::ofstream(p, std::ios::binary) << silentWav(ms);
}

}  // namespace kvsupport
