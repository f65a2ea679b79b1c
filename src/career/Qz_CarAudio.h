#pragma once
// The engine note follows the needle: each physics step the engine source's pitch is the
// meter's fill times 1.65.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AudioSource;
class Image;

class Qz_CarAudio : public Component {
public:
    static constexpr float kPitchPerFill = 1.65f;

    Ref<AudioSource> EngineSource;
    Ref<Image> GasFill;

    void FixedUpdate() override;
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
