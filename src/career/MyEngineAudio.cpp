/*
 * Reports the three object links this component needs to the reference check.
 */
#include "career/MyEngineAudio.h"

#include "platform/ReferenceCheck.h"

namespace sl {

void MyEngineAudio::CheckReferences(ReferenceCheck& check) const {
    check.Require(myAudio, "myAudio");
    check.Require(CamPivot, "CamPivot");
    check.Require(CamTarget, "CamTarget");
}

}  // namespace sl
