#pragma once
// The one bust meter of a scene, which every cop car fills. The first BustManager of a scene
// becomes the shared one (Instance); a later one removes its own object.
//
// Each active, unshocked cop car advances the meter once a frame (UpdateBustTimer), so it moves
// once per such car per frame: up at increaseRate while any counted cop car has the player in
// its busting radius and busting is not paused, down at decreaseRate otherwise, held to
// 0..bustTime. Reaching bustTime busts the player (the flag is set, the meter drops to 0).
// A bust time that is not a positive number leaves the meter empty and never busts.
//
// The counting: a cop car counts itself in (CopCarEnteredRadius) and out; the count never goes
// below 0. ResetBust clears the meter, the count and every cop car's counted flag, so a car
// counted before the reset counts again only once it finds the player in its radius anew.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Image;

class BustManager : public Component {
public:
    Ref<Image> bustTimerImage;       // scene, optional: the meter as fill 0..1
    float currentBustTime = 0.0f;    // state: the meter, seconds
    float bustTime = 5.0f;
    bool isPlayerBusted = false;     // state
    int copCarsInRange = 0;          // state
    float increaseRate = 1.0f;
    float decreaseRate = 1.0f;
    bool isBustingPaused = false;    // state: a cop car is EMP-shocked
    float initialBustTime = 5.0f;

    static BustManager* Instance(World& world);

    void Awake() override;

    void ResetBust();
    // Sets the bust time (and the initial one) and resets the meter. A duration that is not a
    // positive number is refused with a log line; the meter keeps its bust time.
    void StartBusting(float bustDuration);
    void UpdateBustTimer(float dt);
    void UpdateFillBar();
    void BustPlayer();
    void CopCarEnteredRadius();
    void CopCarExitedRadius();
    bool IsPlayerBusted() const { return isPlayerBusted; }
    float GetCurrentBustTime() const { return currentBustTime; }
    // The meter's share of the bust time, 0..1; 0 while the bust time is not positive.
    float Fill() const;
    void PauseBusting() { isBustingPaused = true; }
    void ResumeBusting() { isBustingPaused = false; }
};

}  // namespace sl
