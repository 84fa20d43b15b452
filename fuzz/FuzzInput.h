#pragma once
// What every harness starts from: the fuzzer's bytes as text, and a way to split off a selector.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kvfuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A fault the fuzzer must report: a broken invariant, not just an input the code refused.
[[noreturn]] inline void broken() { __builtin_trap(); }

}  // namespace kvfuzz
