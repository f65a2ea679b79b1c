#pragma once
// The world's random generator: seedable so that tests and scripts replay exactly.
// PCG32 with our own range mapping, so results do not depend on the standard library.

#include <cstdint>
#include <span>

namespace sl {

class Random {
public:
    explicit Random(uint64_t seed = 0x5EED) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    // An element of a non-empty list; nullptr for an empty one.
    template <class T>
    const T* Pick(std::span<const T> items) {
        if (items.empty()) return nullptr;
        return &items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
    }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace sl
