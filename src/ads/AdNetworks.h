#pragma once
// The two networks the game earns from, by the names the ad layer knows them under: AdMob is
// always tried first, Yandex is the fallback.

#include <string>

namespace sl::adnet {

inline constexpr char AdMob[] = "AdMob";
inline constexpr char Yandex[] = "Yandex";

// A load request for one unit, as the Yandex controllers build it.
struct AdRequest {
    std::string adUnitId;
};

// A load asked for longer ago than this (real seconds) without an answer counts as lost, so a
// network that never answers cannot block the next request forever.
inline constexpr float kLoadTimeout = 30.0f;

}  // namespace sl::adnet
