#include "frontend/Culling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace sl::frontend {

namespace {

glm::vec3 Axis(const glm::mat4& m, int i) {
    return glm::vec3(m[i]);
}

}  // namespace

Bounds Bounds::Of(const glm::mat4& m) {
    const glm::vec3 c = Axis(m, 3);
    const glm::vec3 h = 0.5f * (glm::abs(Axis(m, 0)) + glm::abs(Axis(m, 1)) + glm::abs(Axis(m, 2)));
    return {c - h, c + h};
}

void Bounds::Add(const Bounds& b) {
    min = glm::min(min, b.min);
    max = glm::max(max, b.max);
}

ViewVolume::ViewVolume(const glm::mat4& vp, const glm::vec3& eye, float nearRadius)
    : eye_(eye), nearRadius_(nearRadius) {
    auto row = [&vp](int i) { return glm::vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = row(3) + row(i);
        planes_[2 * i + 1] = row(3) - row(i);
    }
}

float ViewVolume::NearRadius(float nearPlane, float fieldOfViewDegrees, float aspect) {
    const float t = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
    // A little over the corners' distance, for rounding.
    return nearPlane * std::sqrt(1.0f + t * t * (1.0f + aspect * aspect)) * 1.05f + 1e-3f;
}

bool ViewVolume::MayShow(const glm::mat4& m) const {
    const glm::vec3 c = Axis(m, 3);
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        // How far the box reaches towards the plane's inside, from its centre.
        const float reach =
            0.5f * (std::fabs(glm::dot(n, Axis(m, 0))) + std::fabs(glm::dot(n, Axis(m, 1))) +
                    std::fabs(glm::dot(n, Axis(m, 2))));
        if (glm::dot(n, c) + p.w + reach < 0) return false;
    }
    return true;
}

bool ViewVolume::MayShow(const Bounds& b) const {
    const glm::vec3 c = b.Centre(), h = b.Extent() * 0.5f;
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), h) < 0) return false;
    }
    return true;
}

bool ViewVolume::SeesInside(const glm::mat4& m) const {
    const glm::mat3 basis(m);
    const float det = glm::determinant(basis);
    // A flat shape has no inside to hide; drawing both sides is what it always had.
    if (!(std::fabs(det) > 1e-12f)) return true;
    const glm::mat3 inv = glm::inverse(basis);
    const glm::vec3 local = inv * (eye_ - Axis(m, 3));
    // The near sphere seen in the shape's own units is an ellipsoid; its reach along local axis
    // i is the radius times the length of row i of the inverse.
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 rowI(inv[0][i], inv[1][i], inv[2][i]);
        if (std::fabs(local[i]) > 0.5f + nearRadius_ * glm::length(rowI)) return false;
    }
    return true;
}

namespace {

// A depth a little larger, so that rounding in the rasteriser cannot bring a surface behind
// it in front: a tenth of a metre and half a percent, far more than 24 bits of depth resolve
// at the far plane.
float Beyond(float w) {
    return w * 1.005f + 0.1f;
}

// The box's corners in clip space.
std::array<glm::vec4, 8> Corners(const glm::mat4& viewProj, const glm::mat4& model) {
    std::array<glm::vec4, 8> out;
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                              (i & 4) ? 0.5f : -0.5f, 1.0f);
        out[static_cast<size_t>(i)] = viewProj * (model * local);
    }
    return out;
}

struct Point {
    float x, y;
};

// A cell coordinate, kept in range before it becomes an int: a corner just past the near plane
// projects very far out.
int Cell(float v, int limit) {
    return static_cast<int>(std::clamp(v, -2.0f, static_cast<float>(limit) + 2.0f));
}

float Cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

void OcclusionMap::Begin(const glm::mat4& viewProj, float nearPlane) {
    viewProj_ = viewProj;
    near_ = nearPlane;
    farthest_.assign(static_cast<size_t>(kColumns) * kRows, std::numeric_limits<float>::infinity());
}

void OcclusionMap::AddOccluder(const glm::mat4& model) {
    const auto clip = Corners(viewProj_, model);
    std::array<Point, 8> p;
    float farW = 0;
    for (size_t i = 0; i < 8; ++i) {
        const glm::vec4& c = clip[i];
        if (!(c.w > near_ * 1.01f)) return;
        p[i] = {(c.x / c.w * 0.5f + 0.5f) * kColumns, (c.y / c.w * 0.5f + 0.5f) * kRows};
        farW = std::max(farW, c.w);
    }
    // The outline: the convex hull of the corners (monotone chain), counter-clockwise.
    std::sort(p.begin(), p.end(), [](const Point& a, const Point& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::array<Point, 16> hull;
    size_t k = 0;
    for (size_t i = 0; i < 8; ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = 7, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    const size_t n = k - 1;  // the last point repeats the first
    if (n < 3) return;
    float minY = hull[0].y, maxY = hull[0].y;
    for (size_t i = 0; i < n; ++i)
        minY = std::min(minY, hull[i].y), maxY = std::max(maxY, hull[i].y);
    // Where a horizontal line crosses the outline.
    auto span = [&](float y, float& left, float& right) {
        left = std::numeric_limits<float>::infinity();
        right = -left;
        for (size_t i = 0; i < n; ++i) {
            const Point& a = hull[i];
            const Point& b = hull[i + 1];
            if ((y < a.y && y < b.y) || (y > a.y && y > b.y)) continue;
            const float x =
                a.y == b.y ? std::min(a.x, b.x) : a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
            const float x2 = a.y == b.y ? std::max(a.x, b.x) : x;
            left = std::min(left, x);
            right = std::max(right, x2);
        }
    };
    const int r0 = std::max(0, Cell(std::ceil(minY), kRows));
    const int r1 = std::min(kRows, Cell(std::floor(maxY), kRows));
    for (int r = r0; r + 1 <= r1; ++r) {
        // A cell is wholly inside when its four corners are: the outline is convex, so its
        // left edge is farthest in at the row's top or bottom, and so is its right.
        float l0, rr0, l1, rr1;
        span(static_cast<float>(r), l0, rr0);
        span(static_cast<float>(r + 1), l1, rr1);
        const int c0 = std::max(0, Cell(std::ceil(std::max(l0, l1)), kColumns));
        const int c1 = std::min(kColumns, Cell(std::floor(std::min(rr0, rr1)), kColumns));
        float* row = farthest_.data() + static_cast<size_t>(r) * kColumns;
        for (int c = c0; c + 1 <= c1; ++c) row[c] = std::min(row[c], farW);
    }
}

bool OcclusionMap::Hides(const Bounds& b) const {
    if (farthest_.empty()) return false;
    const glm::mat4 model =
        glm::translate(glm::mat4(1), b.Centre()) * glm::scale(glm::mat4(1), b.Extent());
    const auto clip = Corners(viewProj_, model);
    float nearW = std::numeric_limits<float>::infinity();
    float x0 = nearW, y0 = nearW, x1 = -nearW, y1 = -nearW;
    for (const glm::vec4& c : clip) {
        if (!(c.w > near_)) return false;
        const float x = (c.x / c.w * 0.5f + 0.5f) * kColumns, y = (c.y / c.w * 0.5f + 0.5f) * kRows;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        nearW = std::min(nearW, c.w);
    }
    // Every cell the box's outline touches, and one more around for rounding.
    const int c0 = std::max(0, Cell(std::floor(x0), kColumns) - 1);
    const int c1 = std::min(kColumns - 1, Cell(std::floor(x1), kColumns) + 1);
    const int r0 = std::max(0, Cell(std::floor(y0), kRows) - 1);
    const int r1 = std::min(kRows - 1, Cell(std::floor(y1), kRows) + 1);
    if (c0 > c1 || r0 > r1) return false;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!(Beyond(farthest_[static_cast<size_t>(r) * kColumns + c]) < nearW)) return false;
    return true;
}

bool ViewVolume::SeesInside(const Bounds& b) const {
    const glm::vec3 d = glm::max(glm::max(b.min - eye_, eye_ - b.max), glm::vec3(0));
    return glm::dot(d, d) <= nearRadius_ * nearRadius_;
}

}  // namespace sl::frontend
