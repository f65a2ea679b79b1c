/*
 * Copies the framebuffer into memory, turns it into an opaque top-down image and writes that as a
 * PNG.
 */
#include "frontend/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <stb_image_write.h>

namespace sl::frontend {

bool SaveFramebufferPng(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows go bottom-up; PNG rows top-down.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // With a height of 3, output row 0 comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row, &flipped[y * row]);
    // Every fourth byte is alpha; leftover framebuffer alpha would make the picture see-through.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    const auto parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // The error code keeps this call from throwing; without the directory, the write below fails
    // and returns false.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) != 0;
}

}  // namespace sl::frontend
