#pragma once
// The finish: a trigger across the strip. Whoever crosses first decides the race: the opponent
// (collider tag "EnemyCar") first makes it "Lose", the player ("PlayerCar") first "Win"; the
// result never changes afterwards. The player's crossing ends the race on the player's side:
// the cars brake, the meters fall, the HUD goes and the result is handed to FinishGame.
// A second instance with camTrigger only switches to the finish camera.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class EnemyMeterScript;
class MeterScript;

class FinishLine : public Component {
public:
    std::string RaceResult = "NoResult";
    bool win = false;
    ObjectRef Player;
    Ref<MeterScript> myMeter;
    Ref<EnemyMeterScript> EnemyMeter;
    float MeterSpeed = 120.0f;
    ObjectRef FinishCam;
    bool camTrigger = false;
    ObjectRef CamPivot;
    std::vector<ObjectRef> UIContents;
    ObjectRef FinishBackground;
    ObjectRef WinSprite;
    ObjectRef LoseSprite;
    std::string WinClip = "WinClip";
    std::string LoseClip = "LoseClip";
    int32_t StylePoints = 0;

    void Awake() override;
    void OnTriggerEnter(GameObject& other) override;
    void CheckReferences(ReferenceCheck& check) const override;

    void SetPlayer(GameObject* car) { Player = car; }

private:
    Sequence HideMeters();
    Sequence ResultSound();
    bool playerDone_ = false;
};

}  // namespace sl
