#pragma once
// A uniform grid of square cells over the ground plane, holding numbered points (the cars of a
// world, rebuilt once a physics step), so that a car looking for cars near it visits the cells
// around it instead of every car.
//
// A query returns, in ascending order, every point whose x and z lie in the box, and possibly a
// few more from the cells the box touches: callers keep their own exact test and get the same
// answers in the same order as from a walk of every point. Points too far out for the grid
// (not finite, or beyond a million metres) are returned by every query, and a query box that is
// not finite returns every point.

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sl {

class CarGrid {
public:
    explicit CarGrid(float cellSize = 16.0f);

    // Replaces the points: index i is points[i].
    void Build(const std::vector<Vec3>& points);
    // Appends to out (which it clears first) the indices of the points in the box spanned by
    // lo and hi (x and z), ascending.
    void Query(const Vec2& lo, const Vec2& hi, std::vector<int>& out) const;
    // The same for a box turned by rotation about centre (half extents along its own axes): the
    // points under its outline on the ground, taken a metre wider to cover rounding.
    void QueryTurned(const Vec3& centre, const Quat& rotation, const Vec3& halfExtents,
                     std::vector<int>& out) const;

    float CellSize() const { return cellSize_; }
    size_t Size() const { return count_; }

private:
    struct Entry {
        int64_t key;  // row (z cell) in the high half, column (x cell) in the low half
        int index;
        bool operator<(const Entry& o) const {
            return key != o.key ? key < o.key : index < o.index;
        }
    };
    int32_t Cell(float v) const;
    static int64_t Key(int32_t row, int32_t column);

    float cellSize_;
    size_t count_ = 0;
    std::vector<Entry> entries_;   // sorted by cell, row by row
    std::vector<int> everywhere_;  // points outside the grid's range
};

}  // namespace sl
