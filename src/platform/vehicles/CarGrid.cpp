/*
 * Finds the points near a box by sorting them on a packed cell number and searching that sorted
 * list. Build must run again whenever the points move, since queries see only the indices stored
 * by the last Build. Each point lands in exactly one of entries_ and everywhere_, so a query
 * returns no index twice.
 */
#include "platform/vehicles/CarGrid.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

// Cell numbers of coordinates within this range fit an int32 at any cell size allowed.
constexpr float kRange = 1.0e6f;
constexpr float kMinCell = 0.5f;
// A box spanning more rows than this is answered by one pass over the points.
constexpr int64_t kMaxRows = 64;

bool InRange(float v) {
    return std::fabs(v) <= kRange;  // false for NaN
}

}  // namespace

// The lower bound also catches zero and negative sizes, so Cell never divides by zero.
CarGrid::CarGrid(float cellSize)
    : cellSize_(std::isfinite(cellSize) ? std::max(cellSize, kMinCell) : 16.0f) {}

// Rounds down, not toward zero: with 16 m cells, -3 falls in cell -1 and 3 in cell 0. A cast alone
// would merge the two.
int32_t CarGrid::Cell(float v) const {
    return static_cast<int32_t>(std::floor(v / cellSize_));
}

// Shifting the column by 2^31 makes it non-negative, so it never borrows from the row and keys
// sort by row, then column. Row -1, column -1 gives -2147483649, which Query unpacks to -1 and -1
// again.
int64_t CarGrid::Key(int32_t row, int32_t column) {
    return int64_t(row) * 4294967296LL + (int64_t(column) + 2147483648LL);
}

void CarGrid::Build(const std::vector<Vec3>& points) {
    entries_.clear();
    everywhere_.clear();
    count_ = points.size();
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        if (InRange(p.x) && InRange(p.z))
            entries_.push_back({Key(Cell(p.z), Cell(p.x)), static_cast<int>(i)});
        else
            everywhere_.push_back(static_cast<int>(i));
    }
    std::sort(entries_.begin(), entries_.end());
}

void CarGrid::Query(const Vec2& lo, const Vec2& hi, std::vector<int>& out) const {
    out.clear();
    // Twice the range still gives cell numbers that fit; anything wider asks for every point.
    auto fits = [](float v) { return std::fabs(v) <= 2.0f * kRange; };
    if (!fits(lo.x) || !fits(lo.y) || !fits(hi.x) || !fits(hi.y)) {
        for (size_t i = 0; i < count_; ++i) out.push_back(static_cast<int>(i));
        return;
    }
    const int32_t c0 = Cell(lo.x), c1 = Cell(hi.x), r0 = Cell(lo.y), r1 = Cell(hi.y);
    // An inverted box matches no cell, yet the points in everywhere_ are still returned.
    if (c0 <= c1 && r0 <= r1) {
        if (int64_t(r1) - r0 >= kMaxRows) {
            for (const Entry& e : entries_) {
                const int64_t row = e.key >> 32;
                const int64_t col = (e.key & 0xFFFFFFFFLL) - 2147483648LL;
                if (row >= r0 && row <= r1 && col >= c0 && col <= c1) out.push_back(e.index);
            }
        } else {
            for (int32_t r = r0; r <= r1; ++r) {
                const int64_t last = Key(r, c1);
                // Index -1 sorts before every real index, so the search lands on the first point
                // of cell c0 even when several share it. A row's cells are contiguous in entries_,
                // so one walk covers c0 to c1.
                auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{Key(r, c0), -1});
                for (; it != entries_.end() && it->key <= last; ++it) out.push_back(it->index);
            }
        }
    }
    out.insert(out.end(), everywhere_.begin(), everywhere_.end());
    std::sort(out.begin(), out.end());
}

void CarGrid::QueryTurned(const Vec3& centre, const Quat& rotation, const Vec3& halfExtents,
                          std::vector<int>& out) const {
    // The columns of m are the box's turned axes; summing their absolute values times the half
    // extents gives the upright box around it. Half extents (1, 0.5, 2.5) turned 90 degrees about
    // y reach 3.5 in x and 2 in z, margin included.
    const glm::mat3 m = glm::mat3_cast(rotation);
    const Vec3 reach = glm::abs(m[0]) * halfExtents.x + glm::abs(m[1]) * halfExtents.y +
                       glm::abs(m[2]) * halfExtents.z + Vec3(1.0f);
    Query(Vec2(centre.x - reach.x, centre.z - reach.z),
          Vec2(centre.x + reach.x, centre.z + reach.z), out);
}

}  // namespace sl
