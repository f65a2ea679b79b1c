#pragma once
// What an event car hands the start sequence: the object with its engine's audio, and the
// camera's pivot and target on the car.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class MyEngineAudio : public Component {
public:
    ObjectRef myAudio;
    ObjectRef CamPivot;
    ObjectRef CamTarget;

    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl
