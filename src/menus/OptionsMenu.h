#pragma once
// The settings screen's tabs: one panel per tab (audio, graphics, language, then the controls
// tab), a button and a label each. The chosen tab's button takes the unselected colour and its
// label the selected one, the others the reverse. Shown, it opens on the audio tab.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {

class Image;
class Text;

class OptionsMenu : public Component {
public:
    static constexpr int kAudio = 0, kGraphics = 1, kLanguage = 2, kControls = 3;

    std::vector<ObjectRef> OptionBase;
    std::vector<Ref<Image>> Buttons;
    std::vector<Ref<Text>> Labels;
    Color SelectedColor{1.0f, 0.69f, 0.0f, 1.0f};
    Color UnSelectedColor{0.18f, 0.2f, 0.26f, 0.95f};

    void OnEnable() override;
    void ShowAudio() { ShowTab(kAudio); }
    void ShowGraphics() { ShowTab(kGraphics); }
    void ShowLanguage() { ShowTab(kLanguage); }
    void ShowControls() { ShowTab(kControls); }
    void ShowTab(int index);
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
