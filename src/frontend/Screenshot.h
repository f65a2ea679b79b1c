#pragma once
// Reads the current GL framebuffer and writes it as a PNG.

#include <string>

namespace sl::frontend {

bool SaveFramebufferPng(const std::string& path, int width, int height);

}  // namespace sl::frontend
