#pragma once
// The player's rev meter. Before the launch the gas pedal drives the needle into the launch
// bands; at the launch it judges the launch by the fill's colour and then climbs by itself, and
// every shift tap is judged the same way against the shift bands (RevMeter.h). A judgement
// sets the car's acceleration factor and earns style points: Early 350, Perfect 850, Late none.

#include <array>
#include <cstdint>
#include <optional>

#include "career/RevMeter.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Image;
class Qz_DragCarController;
class Qz_ShiftGear;
class Text;

class MeterScript : public Component {
public:
    static constexpr int32_t kEarlyPoints = 350;
    static constexpr int32_t kPerfectPoints = 850;

    bool isAccel = false;
    bool padelShift = false;
    bool launched = false;
    bool isTriggered = false;
    bool changingGear = false;
    bool RaceEnded = false;
    Ref<Image> GasFill;
    ObjectRef Needle;
    float RPMNeedleRotation = 0.0f;
    float MeterSpeed = 0.7f;
    float MeterUpSpeed = 70.0f;
    int32_t currentGear = 0;
    float shiftDelay = 0.4f;
    float fill_diff = kDefaultFillDiff;
    Ref<Text> GearLabel;
    BandColours FillColors{};
    std::array<ObjectRef, 3> ShiftUI;  // Early, Perfect, Late labels
    ObjectRef GoodPoints;
    ObjectRef PerfectPoints;
    int32_t StylePoints = 0;
    Ref<Text> StylePointsLabel;
    float NosMultiplier = 0.5f;
    Ref<Image> Top_Glow;
    ObjectRef HandbrakeGlow;
    Ref<Qz_ShiftGear> GearButton;
    ObjectRef Launch_Zone;
    ObjectRef End_Zone;

    void Awake() override;
    void Start() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

    void StarterLaunched();
    void ShiftNow(int32_t gear);
    void NOS_Effect() { MeterSpeed *= NosMultiplier; }

    float Fill() const;
    float StartSpeed() const { return MeterStartSpeed_; }
    // The verdict the fill's colour gives now (none before the first band was touched).
    std::optional<Verdict> CurrentVerdict() const;
    Qz_DragCarController* Player() const;

private:
    void Judge(bool launch);
    Sequence ShowJudgement(int32_t shown, bool points, float hold);
    Sequence LimiterBounce();
    Sequence ShiftGears(int32_t gear);

    float MeterStartSpeed_ = 130.0f;
    float MeterDownSpeed_ = 70.0f;
    bool gearsEnd_ = false;
    Ref<Qz_DragCarController> player_;
    std::vector<SequenceHandle> bounces_;
};

}  // namespace sl
