/*
 * Provides the table of render settings per quality level, starting from built-in values and
 * overlaying those read from the data file.
 */
#include "frontend/RenderQuality.h"

#include <string>

#include "platform/DataFile.h"

namespace sl::frontend {

RenderQualityTable BuiltInRenderQualities() {
    // Low, Medium (the presets' 0 and 1), Balanced, Fine, High (the preset 4), Ultra.
    return {{{0.6f, false, 300.0f},
             {1.0f, false, 600.0f},
             {1.0f, true, 900.0f},
             {1.0f, true, 1200.0f},
             {1.0f, true, 1600.0f},
             {1.0f, true, 2000.0f}}};
}

RenderQualityTable LoadRenderQualities(const std::filesystem::path& file, Log& log) {
    RenderQualityTable table = BuiltInRenderQualities();
    const DataFile data = DataFile::Read(file, log, "Quality", "using the built-in quality levels");
    const std::vector<DataNode> levels = data.Root().List("levels");
    // Stops at the shorter of the two lists: a file with four levels leaves the last two built in,
    // and levels past the table's end are ignored.
    for (size_t i = 0; i < table.size() && i < levels.size(); ++i) {
        const DataNode& level = levels[i];
        RenderQuality& q = table[i];
        // Each field passes its own built-in value as the fallback.
        q.resolutionScale = level.Number("resolutionScale", q.resolutionScale, 0.25f, 1.0f);
        q.shadows = level.Flag("shadows", q.shadows);
        q.drawDistance = level.Number("drawDistance", q.drawDistance, 50.0f, 5000.0f);
    }
    return table;
}

}  // namespace sl::frontend
