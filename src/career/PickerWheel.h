#pragma once
// The prize wheel: pieces round a disc, each with its amount and its chance, and a pointer that
// spins and slows down to stop on the piece drawn. The draw is made as the spin starts (from
// the world's seeded generator), so a run with the same seed lands the same way.
//
// The wheel has one start and one end handler; setting them replaces the last ones, so a spin
// runs each exactly once whoever spun before.
//
// Angles are degrees clockwise from the top: piece i covers [i, i + 1) x 360 / count.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

struct WheelPiece {
    std::string Label;   // shown on the piece
    int32_t Amount = 0;  // money it pays
    float Chance = 1.0f; // relative weight of the draw
};

class PickerWheel : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<WheelPiece> pieces;
    ObjectRef Pointer;          // turned about its pivot at the wheel's centre
    float spinDuration = 3.0f;  // game seconds
    int32_t turns = 4;          // whole turns before the pointer settles

    // ---- Handlers --------------------------------------------------------------------------
    void SetHandlers(std::function<void()> onSpinStart, std::function<void(const WheelPiece&)> onSpinEnd);

    // Starts a spin; false (and nothing happens) while one runs or without pieces.
    bool Spin();
    bool IsSpinning() const { return spinning_; }
    // The piece the pointer shows now; -1 without pieces.
    int32_t PieceAt(float angle) const;
    float Angle() const { return angle_; }
    int32_t Landed() const { return landed_; }

    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

private:
    int32_t Draw();
    void Pose();
    std::function<void()> onSpinStart_;
    std::function<void(const WheelPiece&)> onSpinEnd_;
    bool spinning_ = false;
    float angle_ = 0.0f, from_ = 0.0f, to_ = 0.0f, t_ = 0.0f;
    int32_t landed_ = -1;
};

}  // namespace sl
