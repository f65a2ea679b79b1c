#pragma once
// The panel animator: a panel that opens with an animation clip when shown and closes itself
// by playing it backwards, then hiding (itself, or a parent).
//
//   shown:       wait myDelay, play Anim forwards at Speed; with SelfOff (and not
//                StartSelfOff) the close-down starts at once; with ShowAndOff, ReverseAnim
//                after ShowTime more seconds
//   ReverseAnim: the clip from its end backwards at -Speed, BackButton not interactable
//                meanwhile (StopBackButton), then the close-down
//   close-down:  wait clip length / RevSpeed - 0.01 s, BackButton back, hide
// All waits are game time.
//
// Beyond the plain animator, so a panel never hangs open or leaves a dead button:
// - With no such clip, or a RevSpeed of 0 or less, the close-down has no length to wait for:
//   the panel closes on the next frame (and the scene's mistake is logged once).
// - A panel hidden by other code while it closes gives its back button back.
// - Reversing again while closing starts the close-down over; two never run at once.

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Animation;
class Button;

class NewAnimSpeed : public Component {
public:
    std::string Anim;  // clip on this object's Animation; "" for its default clip
    float Speed = 1.0f;
    float myDelay = 0.0f;
    bool SelfOff = false;
    float RevSpeed = 1.0f;
    bool StopBackButton = false;
    Ref<Button> BackButton;
    bool HasParentOff = false;
    ObjectRef Parent;
    bool StartSelfOff = false;
    bool ShowAndOff = false;
    float ShowTime = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void ReverseAnim();

    // Seconds the close-down waits (0: the next frame).
    float CloseDelay();

private:
    Sequence Open();
    Sequence CloseDown();
    void StartCloseDown();
    void ReleaseBackButton();

    SequenceHandle closing_;
    bool holdingBackButton_ = false;
};

}  // namespace sl
