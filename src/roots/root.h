#pragma once

// The root of e^x - e^(-x) - 2 = 0: e^x = 1 + sqrt 2, so x* = ln(1 + sqrt 2)
// = 0.88137358701954302523260932497979230902816...

namespace roots {

// x* in long double (on x86 a 64-bit significand: 19 digits), far closer
// than any double or float the programs print.
inline constexpr long double root = 0.88137358701954302523260932497979230902816L;

// The float nearest to it, 0x3f61a1b3. x* lies 2.7e-8 from the midpoint
// between two floats, so no rounding error of the long double can change
// which float this is.
inline constexpr float root_f = static_cast<float>(root);

} // namespace roots
