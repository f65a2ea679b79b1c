#pragma once
// The full-screen transition overlay's own fade. The hub only shows and hides the overlay; each
// showing fades it in, holds it opaque while the view changes behind it, and fades it out. A
// faded-out overlay lets taps through, so a view it was left showing over stays usable.

#include "platform/Component.h"

namespace sl {

class CanvasGroup;

class TransitionOverlay : public Component {
public:
    float FadeIn = 0.25f;   // seconds, real time: an overlay never freezes with the game
    float Hold = 1.25f;
    float FadeOut = 0.5f;

    // Starts the fade over (shown again while still showing).
    void Restart();

    void OnEnable() override;
    void Update() override;

    float Elapsed() const { return elapsed_; }

private:
    void Apply();
    float elapsed_ = 0.0f;
};

}  // namespace sl
