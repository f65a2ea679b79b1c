#pragma once
// A captured frame read back from its PNG, and the pixel sampling the picture tests share.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/Render.h"

namespace sl::frontend {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * w + x) * 4];
    }
};

// The picture at path, or an empty one with a test failure.
inline Picture LoadPicture(const std::string& path) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (!data) {
        ADD_FAILURE() << "no picture at " << path;
        return p;
    }
    p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
    return p;
}

// Pixels in a window rectangle (top-left origin, x1 and y1 excluded) within tol of a colour.
inline int CountNear(const Picture& p, int x0, int y0, int x1, int y1, const Color& c,
                     int tol = 40) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x) {
            const unsigned char* px = p.At(x, y);
            if (std::abs(px[0] - static_cast<int>(c.r * 255)) < tol &&
                std::abs(px[1] - static_cast<int>(c.g * 255)) < tol &&
                std::abs(px[2] - static_cast<int>(c.b * 255)) < tol)
                ++n;
        }
    return n;
}

}  // namespace sl::frontend
