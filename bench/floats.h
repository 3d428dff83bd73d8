#pragma once

// Floats as the verifier counts and writes them.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <string>

// The floats in their numeric order as consecutive integers.
inline std::int64_t key(float x)
{
    auto b = std::bit_cast<std::uint32_t>(x);
    return b & 0x80000000u ? -static_cast<std::int64_t>(b & 0x7fffffffu) : static_cast<std::int64_t>(b);
}

inline float from_key(std::int64_t k)
{
    return std::bit_cast<float>(k < 0 ? static_cast<std::uint32_t>(-k) | 0x80000000u : static_cast<std::uint32_t>(k));
}

inline std::string bits(float x)
{
    char s[16];
    std::snprintf(s, sizeof s, "0x%08x", std::bit_cast<std::uint32_t>(x));
    return s;
}

inline std::string fixed(double v, int digits)
{
    std::ostringstream s;
    s << std::setprecision(digits) << v;
    return s.str();
}
