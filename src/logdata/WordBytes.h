#pragma once
#include <cstdint>
#include <cstring>

// Eight bytes of a text at a time, as one word: what the hot loops over names and rows use to pass
// over bytes they need not look at one by one.
namespace logdata::wordbytes {

// The eight bytes at p as a word (any alignment).
inline std::uint64_t Load64(const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// The byte b in every byte of a word.
constexpr std::uint64_t Repeat(std::uint8_t b) {
    return 0x0101010101010101ULL * b;
}

// The high bit of every byte of x that is c, each byte judged on its own (no carry crosses from
// one byte into the next, so there is no false alarm beside a match).
constexpr std::uint64_t Matches(std::uint64_t x, char c) {
    const std::uint64_t v = x ^ Repeat(static_cast<std::uint8_t>(c));  // c becomes 0
    return ~(((v & Repeat(0x7F)) + Repeat(0x7F)) | v) & Repeat(0x80);
}

}  // namespace logdata::wordbytes
