#pragma once

// The interval the program takes: 0 <= lim1 < 1 and 0 < lim2 <= 1, with no
// relation between the two ends (lim1 above lim2 passes, in that order).
// The dialogue asks again after any other; roots-trace refuses it.

namespace roots {

constexpr bool accepted(float lim1, float lim2)
{
    return !(lim1 < 0 || lim1 >= 1 || lim2 > 1 || lim2 <= 0);
}

} // namespace roots
