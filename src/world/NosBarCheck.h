#pragma once
// The HUD dashboard: the nitro icons over the nitro bar, and the drift switch.
//
// - Icons by the bar's fill: icon 2 from 0.98, icon 1 from 0.5, icon 0 from 0.25 (each hidden
//   below its mark); checked every frame, applied when the fill changed.
// - The switch shows one of its two faces (DriftOn, DriftOff); choosing a face switches the
//   player's car to that driving preset and stores it as "DriftMode" (4 is the drift preset).
//
// Beyond the plain dashboard, so the switch and the car never disagree: the stored choice is
// followed wherever it comes from (a race start switches it off by writing the key) and is put
// on every car the player is handed (a spawn, a delivery car, a new session).

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Image;
class VehicleController;

class NosBarCheck : public Component {
public:
    static constexpr int32_t kDriftPreset = 4;

    Ref<Image> NosFillbar;
    std::vector<ObjectRef> NOSIcons;  // three
    float previousFillAmount = -1.0f;
    ObjectRef DriftOn;
    ObjectRef DriftOff;

    void Awake() override;
    void Update() override;
    void SetSetDriftOn(int BehaviorIndex);
    void SetSetDriftOff(int BehaviorIndex);

private:
    void ShowFaces(bool driftOn);
    void Choose(int preset, bool driftOn);
    // The stored choice onto the faces and the player's car, when either changed.
    void FollowStoredChoice();

    int32_t shownChoice_ = -1;  // the "DriftMode" the faces and car were last set to
    ObjectRef presetCar_;       // the car that last got it
};

}  // namespace sl
