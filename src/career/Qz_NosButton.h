#pragma once
// The nitro button and its gauge: one burn a race, only while the car moves. While it burns the
// rev meter's speed grows 1 % a physics step and the gauge's needle falls; the burn ends when
// the gauge's fill reaches 0.104 or less (or the car's own nitro is spent), and the button goes.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/media/AudioClip.h"

namespace sl {

class Image;
class MeterScript;
class Qz_DragCarController;

class Qz_NosButton : public Component {
public:
    static constexpr float kEmptyFill = 0.104f;

    Ref<Qz_DragCarController> Player;
    Ref<Image> Fillbar;
    bool StartNos = false;
    ObjectRef Needle;
    float NeedleRotation = 90.0f;  // degrees
    float needleSpeed = 30.0f;     // degrees per second
    float fill_diff = 0.01f;
    Ref<MeterScript> myMeter;
    AudioClipRef NosAudio;  // played once on the button's source

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void CheckReferences(ReferenceCheck& check) const override;

    void OnClick();
    bool Clicked() const { return clicked_; }

private:
    void End();
    bool clicked_ = false;
    int32_t nosLevel_ = 0;
};

}  // namespace sl
