#pragma once
// Draws the UI model with Dear ImGui's draw lists: every live canvas in sort order, each
// element's image (with its fill) and text (with rich-text colours) at its rectangle, the state
// of toggles and sliders, 3D texts at their projected points, and the HUD's off-screen markers.

struct ImFont;

namespace sl {
class World;
}

namespace sl::frontend {

class UiRenderer {
public:
    // Loads the DejaVu fonts into ImGui's atlas; call before the atlas is built.
    bool LoadFonts();
    // Draws into ImGui's background list for a window of the given pixel size.
    void Draw(World& world, int width, int height);

private:
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
};

}  // namespace sl::frontend
