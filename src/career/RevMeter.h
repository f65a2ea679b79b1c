#pragma once
// The rev meter every drag and drift meter is built on: how the needle's angle turns into the
// fill, where the coloured bands lie, and how a judgement reads the fill's colour.
//
// - The needle angle is in degrees; the needle object turns to Z = -angle (X and Y kept) and
//   the fill is fillDiff x angle + 0.25, so the meter rests at 0.25.
// - Bands are open intervals of the fill: Early (early, perfect), Perfect (perfect, late),
//   Late above late. A fill on an edge or below Early is in no band.
// - A judgement never measures time: it compares the fill image's colour with the three band
//   colours in order (equal: squared RGBA distance below 1e-10). No match, no judgement.

#include <array>
#include <optional>

#include "platform/Render.h"

namespace sl {

class GameObject;
class Image;

enum class Verdict { Early = 0, Perfect = 1, Late = 2 };

struct MeterBands {
    float early;    // Early above this
    float perfect;  // Perfect above this
    float late;     // Late above this
};

inline constexpr MeterBands kLaunchBands{0.513f, 0.535f, 0.574f};  // before the launch
inline constexpr MeterBands kShiftBands{0.662f, 0.704f, 0.738f};   // after it
inline constexpr float kDefaultFillDiff = 0.003475f;
inline constexpr float kRestFill = 0.25f;

using BandColours = std::array<Color, 3>;  // Early, Perfect, Late

inline float NeedleFill(float angle, float fillDiff) { return fillDiff * angle + kRestFill; }
// The angle that gives a fill (the inverse of NeedleFill).
inline float NeedleAngle(float fill, float fillDiff) { return (fill - kRestFill) / fillDiff; }

std::optional<Verdict> BandOf(float fill, const MeterBands& bands);
std::optional<Verdict> JudgeColour(const Color& fillColour, const BandColours& colours);

// One frame of a needle: driven, it climbs at `up` degrees a second below the cap fill and holds
// at it; not driven, it falls at `down` to the rest fill. The angle never goes below 0.
enum class NeedleMove { Rest, Rise, RiseOverTrigger, Hold, Fall };
NeedleMove StepNeedle(float& angle, float fillDiff, bool driven, float up, float down, float cap, float trigger,
                      float dt);

// Turns the needle and sets the fill for an angle; either may be missing.
void PoseNeedle(GameObject* needle, Image* fill, float angle, float fillDiff);

// Paints the band the fill is in: the fill and the glow take its colour; the glow shows in the
// Early band, hides outside every band and keeps its visibility in the others. Outside the bands
// the fill keeps the colour it last had.
void PaintBands(Image* fill, Image* glow, const MeterBands& bands, const BandColours& colours);

}  // namespace sl
