#pragma once
// The street grid of the city: columns x rows blocks with a road between every two and round
// the edge. Junction (i, j) stands where road line i (along Z) crosses road line j (along X);
// i runs 0..columns and j 0..rows. Block (c, r) lies between road lines c, c + 1 and r, r + 1.
// Merging a rectangle of blocks (a park that spans several) closes the streets inside it. A
// street is closed only when one rectangle holds the blocks on both its sides, so the streets
// round and between parks stay open and every open junction stays reachable.

#include <vector>

#include "platform/Math.h"

namespace sl::content {

struct GridNode {
    int i = 0, j = 0;
    bool operator==(const GridNode&) const = default;
};

// A pose on the ground: position, facing and the unit vectors it implies.
struct GroundPose {
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    Vec3 right{1, 0, 0};
    Quat Rotation() const { return LookRotation(forward); }
};

class CityGrid {
public:
    CityGrid() = default;
    CityGrid(int columns, int rows, float blockSize, float roadWidth, const Vec3& origin);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    float BlockSize() const { return blockSize_; }
    float RoadWidth() const { return roadWidth_; }
    // Distance between two neighbouring road centre lines.
    float Pitch() const { return blockSize_ + roadWidth_; }
    const Vec3& Origin() const { return origin_; }

    bool HasNode(GridNode n) const {
        return n.i >= 0 && n.i <= columns_ && n.j >= 0 && n.j <= rows_;
    }
    bool HasBlock(int c, int r) const { return c >= 0 && c < columns_ && r >= 0 && r < rows_; }
    // Centre of the junction, at the origin's height.
    Vec3 NodePosition(GridNode n) const;
    // Centre line coordinate of road line i (along Z) and road line j (along X).
    float LineX(int i) const;
    float LineZ(int j) const;
    // A block's land between the road edges, as min and max corners on the ground (x, z).
    void BlockBounds(int c, int r, Vec2& min, Vec2& max) const;
    // The outer edge of the outermost roads.
    void RoadBounds(Vec2& min, Vec2& max) const;

    // Closes every street inside the rectangle of blocks from (c0, r0) to (c1, r1).
    void MergeBlocks(int c0, int r0, int c1, int r1);
    // Whether the street between two neighbouring junctions is open.
    bool SegmentOpen(GridNode a, GridNode b) const;
    // A straight run from a to b along one road line, every segment open (a != b).
    bool StreetOpen(GridNode a, GridNode b) const;
    // Any open street meets here.
    bool NodeOpen(GridNode n) const;
    // The open streets, each once, from the lower junction to the higher.
    std::vector<std::pair<GridNode, GridNode>> OpenSegments() const;

    // A place on the street from a to b: share `at` of the way, `offset` metres to the right of
    // the direction of travel, facing from a to b. Height is the origin's plus `lift`.
    GroundPose StreetPose(GridNode a, GridNode b, float at, float offset, float lift) const;

private:
    // Segment flags: horizontal (along X) h_[j * columns + i] from (i, j) to (i + 1, j);
    // vertical (along Z) v_[i * rows + j] from (i, j) to (i, j + 1).
    bool Horizontal(int i, int j) const;
    bool Vertical(int i, int j) const;

    int columns_ = 0, rows_ = 0;
    float blockSize_ = 0.0f, roadWidth_ = 0.0f;
    Vec3 origin_{0};
    std::vector<char> h_, v_;
};

}  // namespace sl::content
