// Values the progression tests share: the scramble key their stored balances and points are under,
// and the ends of the 32-bit range that money, gold and points are clamped to.
#pragma once

#include <cstdint>
#include <limits>

namespace sl {

inline constexpr char kKey[] = "73946";
inline constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

}  // namespace sl
