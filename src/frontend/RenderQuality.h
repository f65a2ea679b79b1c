#pragma once
// The render settings of each engine quality level (0 .. 5), from data/quality.json:
//
//   { "levels": [ { "resolutionScale": 0.6, "shadows": false, "drawDistance": 300 }, ... ] }
//
// A missing or bad entry keeps the built-in values of its level, with a log line (DataFile).

#include <array>
#include <filesystem>

#include "frontend/GlRenderer.h"
#include "platform/Services.h"

namespace sl {
class Log;
}

namespace sl::frontend {

using RenderQualityTable = std::array<RenderQuality, kQualityLevelCount>;

RenderQualityTable BuiltInRenderQualities();
RenderQualityTable LoadRenderQualities(const std::filesystem::path& file, Log& log);

}  // namespace sl::frontend
