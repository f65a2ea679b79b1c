/*
 * Settles a spin's result before the pointer moves: Spin draws a piece by weight, turns it into a
 * target angle and calls the start handler. Update then eases the pointer from its old angle to
 * that target, and Pose writes each angle to the object. The end handler runs once the pointer is
 * at rest, with the piece drawn at the start, so the animation has no say in the prize.
 */
#include "career/PickerWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"

namespace sl {

void PickerWheel::SetHandlers(std::function<void()> onSpinStart, std::function<void(const WheelPiece&)> onSpinEnd) {
    onSpinStart_ = std::move(onSpinStart);
    onSpinEnd_ = std::move(onSpinEnd);
}

// Walks the weights, taking each from a random point in the total until it falls below zero. With
// chances 1 and 3 and r = 2.5, the first leaves 1.5 and the second -1.5, so index 1 wins. Negative
// chances count as 0, and if no piece has weight all are equally likely. Needs at least one piece,
// which Spin checks.
int32_t PickerWheel::Draw() {
    float total = 0.0f;
    for (const WheelPiece& p : pieces) total += std::max(p.Chance, 0.0f);
    if (total <= 0.0f) return GetRandom().Range(0, static_cast<int>(pieces.size()));
    float r = GetRandom().Range(0.0f, total);
    for (size_t i = 0; i < pieces.size(); ++i) {
        r -= std::max(pieces[i].Chance, 0.0f);
        if (r < 0.0f) return static_cast<int32_t>(i);
    }
    // r == total at the very top of the range: the last piece with a chance.
    for (size_t i = pieces.size(); i-- > 0;)
        if (pieces[i].Chance > 0.0f) return static_cast<int32_t>(i);
    return 0;
}

bool PickerWheel::Spin() {
    if (spinning_ || pieces.empty()) return false;
    landed_ = Draw();
    const float piece = 360.0f / static_cast<float>(pieces.size());
    // Somewhere inside the piece, never on its edge, so the pointer is plainly on it.
    const float inside = piece * GetRandom().Range(0.2f, 0.8f);
    // With 8 pieces of 45 degrees and piece 2 drawn, the target lies between 99 and 126 degrees.
    const float target = static_cast<float>(landed_) * piece + inside;
    // The old angle is cut to less than one turn and the target has at least one turn added, so
    // the pointer moves forwards whatever the scene sets.
    from_ = std::fmod(angle_, 360.0f);
    to_ = static_cast<float>(std::max(turns, 1)) * 360.0f + target;
    t_ = 0.0f;
    spinning_ = true;
    if (onSpinStart_) onSpinStart_();
    return true;
}

int32_t PickerWheel::PieceAt(float angle) const {
    if (pieces.empty()) return -1;
    float a = std::fmod(angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    const auto i = static_cast<int32_t>(a / (360.0f / static_cast<float>(pieces.size())));
    // Rounding in the division could give an index equal to the count, so it is held to the last
    // piece.
    return std::min(i, static_cast<int32_t>(pieces.size()) - 1);
}

void PickerWheel::Update() {
    if (!spinning_) return;
    t_ = std::min(1.0f, t_ + GetTime().deltaTime / std::max(spinDuration, 0.01f));
    // Fast at first, slowing to rest: a cubic ease-out.
    const float eased = 1.0f - std::pow(1.0f - t_, 3.0f);
    angle_ = from_ + (to_ - from_) * eased;
    Pose();
    if (t_ < 1.0f) return;
    // Cleared before the end handler runs, so that the handler may start another spin.
    spinning_ = false;
    angle_ = std::fmod(to_, 360.0f);
    Pose();
    const WheelPiece piece = pieces[static_cast<size_t>(landed_)];
    if (onSpinEnd_) onSpinEnd_(piece);
}

void PickerWheel::Pose() {
    GameObject* pointer = Pointer.Get();
    if (!pointer) return;
    Transform& t = pointer->GetTransform();
    Vec3 e = t.GetLocalEulerAngles();
    e.z = -angle_;  // clockwise on the screen
    t.SetLocalEulerAngles(e);
}

void PickerWheel::CheckReferences(ReferenceCheck& check) const {
    check.Require(!pieces.empty(), "pieces");
    check.Require(Pointer, "Pointer");
}

}  // namespace sl
