#pragma once
// A paint swatch of the career screens: tapped, it paints the car's body and stores its index
// under the car's "_Color" key; shown, its toggle is on when the stored index is its own and
// off when none is stored.

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {

class Toggle;

class SelectColor : public Component {
public:
    Color myColor = Color::White();
    int myColorIndex = 0;
    std::shared_ptr<Material> myMat;  // the body
    Ref<Toggle> myToggle;
    std::string myCarName;

    void OnEnable() override;
    void OnClick();
};

}  // namespace sl
