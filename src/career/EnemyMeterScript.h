#pragma once
// The opponent's rev meter: no bands, colours or points. After the launch its needle climbs at
// MeterSpeed with no upper limit (past the end of the dial in the top gear) and falls while a
// shift runs; its car reads the fill to decide when to shift.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Image;
class Qz_DragAIController;

class EnemyMeterScript : public Component {
public:
    bool isAccel = false;
    bool launched = false;
    bool changingGear = false;
    bool RaceEnded = false;
    Ref<Image> GasFill;
    ObjectRef Needle;
    float RPMNeedleRotation = 0.0f;
    float MeterSpeed = 0.7f;
    float MeterUpSpeed = 70.0f;
    float shiftDelay = 0.4f;
    int32_t currentGear = 0;
    float fill_diff = 0.003475f;
    Ref<Qz_DragAIController> Enemy;

    void Awake() override;
    void Update() override;

    void AssignEnemy(Qz_DragAIController* car);
    void StarterLaunched();
    void ShiftNow(int32_t gear);

private:
    Sequence ShiftGears();
    void MoveNeedle(float degrees);
};

}  // namespace sl
