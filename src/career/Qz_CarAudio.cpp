/*
 * Sets the engine source's pitch from the meter's fill, so a fill of 0.5 gives 0.825; with either
 * reference missing the pitch stays as it was.
 */
#include "career/Qz_CarAudio.h"

#include "platform/ReferenceCheck.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"

namespace sl {

void Qz_CarAudio::FixedUpdate() {
    AudioSource* s = EngineSource.Get();
    const Image* fill = GasFill.Get();
    if (s && fill) s->SetPitch(fill->GetFillAmount() * kPitchPerFill);
}

void Qz_CarAudio::CheckReferences(ReferenceCheck& check) const {
    check.Require(EngineSource, "EngineSource");
    check.Require(GasFill, "GasFill");
}

}  // namespace sl
