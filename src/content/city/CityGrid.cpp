/*
 * Keeps one open or closed flag per street and answers position and connection queries from them.
 * The constructor opens every street and MergeBlocks is the only method that closes any; the
 * queries all read the flags through Horizontal and Vertical, which treat anything off the grid as
 * closed. Positions are computed from the pitch and the origin, regardless of the flags.
 */
#include "content/city/CityGrid.h"

#include <algorithm>
#include <cstdlib>

namespace sl::content {

// The flag arrays are sized from the clamped members, not the arguments, so columns_ and rows_
// must stay declared before them.
CityGrid::CityGrid(int columns, int rows, float blockSize, float roadWidth, const Vec3& origin)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      blockSize_(blockSize),
      roadWidth_(roadWidth),
      origin_(origin),
      h_(static_cast<size_t>(columns_ * (rows_ + 1)), 1),
      v_(static_cast<size_t>((columns_ + 1) * rows_), 1) {}

float CityGrid::LineX(int i) const {
    return origin_.x + (static_cast<float>(i) - static_cast<float>(columns_) * 0.5f) * Pitch();
}

float CityGrid::LineZ(int j) const {
    return origin_.z + (static_cast<float>(j) - static_cast<float>(rows_) * 0.5f) * Pitch();
}

Vec3 CityGrid::NodePosition(GridNode n) const {
    return {LineX(n.i), origin_.y, LineZ(n.j)};
}

void CityGrid::BlockBounds(int c, int r, Vec2& min, Vec2& max) const {
    const float half = roadWidth_ * 0.5f;
    min = {LineX(c) + half, LineZ(r) + half};
    max = {LineX(c + 1) - half, LineZ(r + 1) - half};
}

void CityGrid::RoadBounds(Vec2& min, Vec2& max) const {
    const float half = roadWidth_ * 0.5f;
    min = {LineX(0) - half, LineZ(0) - half};
    max = {LineX(columns_) + half, LineZ(rows_) + half};
}

bool CityGrid::Horizontal(int i, int j) const {
    // j may equal rows_, since there is one more road line than rows of blocks.
    if (i < 0 || i >= columns_ || j < 0 || j > rows_) return false;
    return h_[static_cast<size_t>(j * columns_ + i)] != 0;
}

bool CityGrid::Vertical(int i, int j) const {
    if (i < 0 || i > columns_ || j < 0 || j >= rows_) return false;
    return v_[static_cast<size_t>(i * rows_ + j)] != 0;
}

void CityGrid::MergeBlocks(int c0, int r0, int c1, int r1) {
    if (c0 > c1) std::swap(c0, c1);
    if (r0 > r1) std::swap(r0, r1);
    c0 = std::max(c0, 0), r0 = std::max(r0, 0);
    // A rectangle wholly off the grid ends up with its low corner above its high one, so the loops
    // below do nothing.
    c1 = std::min(c1, columns_ - 1), r1 = std::min(r1, rows_ - 1);
    // Vertical streets on the lines between the merged columns, horizontal ones between rows.
    for (int i = c0 + 1; i <= c1; ++i)
        for (int j = r0; j <= r1; ++j) v_[static_cast<size_t>(i * rows_ + j)] = 0;
    // Starting at r0 + 1 spares the streets on the rim; a single block closes nothing.
    for (int j = r0 + 1; j <= r1; ++j)
        for (int i = c0; i <= c1; ++i) h_[static_cast<size_t>(j * columns_ + i)] = 0;
}

bool CityGrid::SegmentOpen(GridNode a, GridNode b) const {
    if (!HasNode(a) || !HasNode(b)) return false;
    if (a.j == b.j && std::abs(a.i - b.i) == 1) return Horizontal(std::min(a.i, b.i), a.j);
    if (a.i == b.i && std::abs(a.j - b.j) == 1) return Vertical(a.i, std::min(a.j, b.j));
    return false;
}

bool CityGrid::StreetOpen(GridNode a, GridNode b) const {
    if (a == b || !HasNode(a) || !HasNode(b) || (a.i != b.i && a.j != b.j)) return false;
    // Signs of the direction; one is zero, so the walk follows a single line and must reach b.
    const int di = (b.i > a.i) - (b.i < a.i), dj = (b.j > a.j) - (b.j < a.j);
    for (GridNode n = a; !(n == b); n = {n.i + di, n.j + dj})
        if (!SegmentOpen(n, {n.i + di, n.j + dj})) return false;
    return true;
}

bool CityGrid::NodeOpen(GridNode n) const {
    return SegmentOpen(n, {n.i + 1, n.j}) || SegmentOpen(n, {n.i - 1, n.j}) ||
           SegmentOpen(n, {n.i, n.j + 1}) || SegmentOpen(n, {n.i, n.j - 1});
}

std::vector<std::pair<GridNode, GridNode>> CityGrid::OpenSegments() const {
    std::vector<std::pair<GridNode, GridNode>> out;
    for (int j = 0; j <= rows_; ++j)
        for (int i = 0; i < columns_; ++i)
            if (Horizontal(i, j)) out.push_back({{i, j}, {i + 1, j}});
    for (int i = 0; i <= columns_; ++i)
        for (int j = 0; j < rows_; ++j)
            if (Vertical(i, j)) out.push_back({{i, j}, {i, j + 1}});
    return out;
}

GroundPose CityGrid::StreetPose(GridNode a, GridNode b, float at, float offset, float lift) const {
    const Vec3 pa = NodePosition(a), pb = NodePosition(b);
    GroundPose p;
    const Vec3 d = pb - pa;
    const float len = glm::length(d);
    // With a == b there is no direction, so the default heading avoids dividing by zero.
    p.forward = len > 0.0f ? d / len : kForward;
    // Right of a heading on the ground (+Y up, +Z forward, +X right).
    p.right = {p.forward.z, 0.0f, -p.forward.x};
    // d is not normalised, so at = 0.5 is halfway; values outside 0 to 1 run past the junctions.
    p.position = pa + d * at + p.right * offset + Vec3(0, lift, 0);
    return p;
}

}  // namespace sl::content
